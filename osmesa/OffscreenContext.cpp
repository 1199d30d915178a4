#include "OffscreenContext.h"

#include <GL/gl.h>

#include <new>

#include "MemoryLimit.h"
#include "MesaLibrary.h"

namespace {

constexpr int kDepthBits = 24;
constexpr int kChannels = 4;
// What llvmpipe maps while it draws a frame and the picture is written, with its context and
// buffers made: at most 52 MiB measured (the cube at 60 x 60 with every pass, at 640x580 and at
// 4096x4096, its shaders compiled afresh), well inside this.
constexpr std::size_t kRoomToDraw = std::size_t{128} << 20;

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

OffscreenContext::OffscreenContext(int width, int height) : pixelWidth(width), pixelHeight(height) {
    // Mesa first: where memory is short, the picture's buffer is what does not fit (and
    // std::bad_alloc says so), not a library that fails to load for want of room
    mesa = MesaLibrary::load(problem);
    if (!mesa) return;
    buffer.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels);
    context = mesa->createContext(OSMESA_RGBA, kDepthBits, 0, 0, nullptr);
    if (!context || !mesa->makeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
        // Mesa makes the context and its depth buffer unless an allocation fails: under a memory
        // limit, that is memory running out
        if (memoryIsLimited()) {
            if (context) mesa->destroyContext(context);
            throw std::bad_alloc();
        }
        problem = "no offscreen GL context of " + sizeText(width, height) + " (OSMesa)";
        return;
    }
    GLint largest[2] = {0, 0};
    reinterpret_cast<void (*)(GLenum, GLint*)>(mesa->entryPoint("glGetIntegerv"))(GL_MAX_VIEWPORT_DIMS, largest);
    if (width > largest[0] || height > largest[1])
        problem = "this GL draws at most " + sizeText(largest[0], largest[1]);
    // llvmpipe drops what it cannot allocate while it draws (a frame left black, or half its
    // lines), without an error: under a memory limit the room must be there before it starts
    if (problem.empty() && memoryIsLimited() && !roomFor(kRoomToDraw)) {
        mesa->destroyContext(context);
        throw std::bad_alloc();
    }
}

OffscreenContext::~OffscreenContext() {
    // The buffer is freed after this body, once the context is gone.
    if (context) mesa->destroyContext(context);
}

std::string OffscreenContext::renderer() const {
    if (!mesa) return "unknown";
    const auto getString = reinterpret_cast<const GLubyte* (*)(GLenum)>(mesa->entryPoint("glGetString"));
    const GLubyte* name = getString(GL_RENDERER);
    const GLubyte* version = getString(GL_VERSION);
    std::string out = name ? reinterpret_cast<const char*>(name) : "unknown";
    if (version) out += std::string(", OpenGL ") + reinterpret_cast<const char*>(version);
    return out;
}

bool OffscreenContext::ranOutOfMemory() const {
    if (!mesa || !context) return false;
    const auto getError = reinterpret_cast<GLenum (*)()>(mesa->entryPoint("glGetError"));
    bool ranOut = false;
    for (GLenum error = getError(); error != GL_NO_ERROR; error = getError())
        ranOut = ranOut || error == GL_OUT_OF_MEMORY;
    return ranOut;
}

std::size_t OffscreenContext::pixelsOtherThan(unsigned char red, unsigned char green, unsigned char blue) const {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 3 < buffer.size(); i += kChannels) {
        // Alpha is not compared.
        if (buffer[i] != red || buffer[i + 1] != green || buffer[i + 2] != blue) ++count;
    }
    return count;
}
