/*
 * Ties a Mesa offscreen context to the memory it draws into, so that the finished pixels can be
 * read straight from that memory.
 */
#include "OffscreenContext.h"

#include <GL/gl.h>

namespace {
constexpr int kDepthBits = 24;
constexpr int kChannels = 4;
}  // namespace

OffscreenContext::OffscreenContext(int width, int height)
    : pixelWidth(width),
      pixelHeight(height),
      buffer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels),
      context(OSMesaCreateContextExt(OSMESA_RGBA, kDepthBits, 0, 0, nullptr)),
      current(false) {
    // The size given here must be the one buffer was allocated for, as Mesa writes into it
    // directly. If the context could not be created, current stays false.
    if (context) current = OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, width, height) != 0;
}

OffscreenContext::~OffscreenContext() {
    if (context) OSMesaDestroyContext(context);
}

std::string OffscreenContext::renderer() const {
    const GLubyte* name = glGetString(GL_RENDERER);
    const GLubyte* version = glGetString(GL_VERSION);
    std::string out = name ? reinterpret_cast<const char*>(name) : "unknown";
    if (version) out += std::string(", OpenGL ") + reinterpret_cast<const char*>(version);
    return out;
}

std::size_t OffscreenContext::pixelsOtherThan(unsigned char red, unsigned char green, unsigned char blue) const {
    std::size_t count = 0;
    // Steps a pixel at a time and leaves alpha, at i + 3, out of the comparison.
    for (std::size_t i = 0; i + 3 < buffer.size(); i += kChannels) {
        if (buffer[i] != red || buffer[i + 1] != green || buffer[i + 2] != blue) ++count;
    }
    return count;
}
