#pragma once
// An OSMesa context rendering into memory of our own, made current on construction: GL without
// any display server. Mesa is loaded at run time (MesaLibrary.h), so the program need not link it.
#include <GL/osmesa.h>

#include <cstddef>
#include <string>
#include <vector>

class MesaLibrary;

class OffscreenContext {
public:
    // RGBA, 8 bits a channel, with a 24-bit depth buffer. Throws std::bad_alloc when the
    // picture's buffer does not fit in memory, and under a memory limit when Mesa does not fit
    // (MesaLibrary.h), makes no context or depth buffer, or would have too little room left to
    // draw a frame whole.
    OffscreenContext(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool isCurrent() const { return problem.empty(); }
    // Why the context is not current: Mesa not loaded, no context, or a size beyond its viewport.
    const std::string& whyNot() const { return problem; }
    // Mesa, loaded; nullptr when it could not be.
    const MesaLibrary* library() const { return mesa; }

    std::string renderer() const;
    // Whether Mesa has run out of memory since the last call (GL_OUT_OF_MEMORY among its errors,
    // which are cleared): it then drops what it could not hold, and the frame is not whole.
    bool ranOutOfMemory() const;
    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }

    // The last finished frame: RGBA, 4 bytes a pixel, the bottom row first as GL numbers rows.
    const std::vector<unsigned char>& pixels() const { return buffer; }

    // Pixels of the last finished frame whose colour differs from the given one (the clear colour).
    std::size_t pixelsOtherThan(unsigned char red, unsigned char green, unsigned char blue) const;

private:
    int pixelWidth;
    int pixelHeight;
    std::vector<unsigned char> buffer;
    const MesaLibrary* mesa = nullptr;
    OSMesaContext context = nullptr;
    std::string problem;
};
