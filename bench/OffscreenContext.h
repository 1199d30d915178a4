#pragma once
// An OSMesa context rendering into memory of our own, made current on construction: GL without
// any display server.
#include <GL/osmesa.h>

#include <cstddef>
#include <string>
#include <vector>

class OffscreenContext {
public:
    // RGBA, 8 bits a channel, with a 24-bit depth buffer.
    OffscreenContext(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool isCurrent() const { return current; }
    std::string renderer() const;

    // Pixels of the last finished frame whose colour differs from the given one (the clear colour).
    std::size_t pixelsOtherThan(unsigned char red, unsigned char green, unsigned char blue) const;

private:
    std::vector<unsigned char> pixels;
    OSMesaContext context;
    bool current;
};
