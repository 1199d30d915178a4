// gaveron-render: the canvas's frame for one set of settings, drawn in an offscreen Mesa context
// and written to standard output as PNG. gaveron-mesh runs it for `gaveron-mesh render`, with the
// settings as fixed words (see RenderRequest.h); with order colours the triangles to colour
// arrive on standard input, nine native floats each, as gaveron-mesh captured them.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "CanvasFrame.h"
#include "ColouredFrame.h"
#include "OffscreenContext.h"
#include "PngWriter.h"
#include "PrimitiveCatalog.h"
#include "RenderRequest.h"

namespace {

// Turns the argument words into one picture: they are parsed into a request, corner floats are
// read when order colours need them, a context is made, one frame is drawn and its pixels go out
// as PNG. Each stage that can fail returns through fail, which puts the reason on standard error
// and hands back the exit status. The context must be current before the first GL call, which is
// the size query.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "gaveron-render: %s\n", message.c_str());
    return status;
}

// fread may return fewer floats than the block holds, so a triangle can straddle two reads and the
// total is checked after the loop: 18 floats make two triangles, 19 are refused. Empty input
// passes as no triangles.
bool readCorners(std::FILE* in, std::vector<float>& corners, std::string& error) {
    float block[OrderColours::kFloatsPerTriangle * 256];
    std::size_t read = 0;
    while ((read = std::fread(block, sizeof(float), std::size(block), in)) > 0)
        corners.insert(corners.end(), block, block + read);
    // fread returns 0 both at the end of input and on an error; ferror tells them apart.
    if (std::ferror(in)) {
        error = "cannot read the triangles from standard input";
        return false;
    }
    if (corners.size() % OrderColours::kFloatsPerTriangle != 0) {
        error = "the triangles on standard input end in the middle of one";
        return false;
    }
    for (const float value : corners) {
        if (!std::isfinite(value)) {
            error = "a triangle on standard input has a corner that is not finite";
            return false;
        }
    }
    return true;
}

int render(const std::vector<std::string>& words) {
    std::string error;
    const std::optional<RenderRequest> request = parseRequestArguments(words, error);
    if (!request) return fail(kExitUsage, error);
    std::vector<float> corners;
    if (request->colourBy == ColourBy::Order && !readCorners(stdin, corners, error)) return fail(kExitUsage, error);

    OffscreenContext context(request->width, request->height);
    if (!context.isCurrent()) {
        return fail(kExitFailure, "no offscreen GL context of " + std::to_string(request->width) + "x" +
                                      std::to_string(request->height) + " (OSMesa)");
    }
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    // glViewport clamps an oversized viewport silently, which would leave part of the picture
    // undrawn, so the size is checked first.
    if (request->width > largest[0] || request->height > largest[1]) {
        return fail(kExitFailure,
                    "this GL draws at most " + std::to_string(largest[0]) + "x" + std::to_string(largest[1]));
    }

    PrimitiveSet primitives;
    Shape& shape = primitives.of(request->shape);
    shape.setSegments(request->segmentsX, request->segmentsY);
    frame::setUpContext(request->width, request->height, frame::kCameraEye);
    OrderColours byOrder(corners);
    FacingColours byFacing;
    switch (request->colourBy) {
        case ColourBy::Lighting:
            frame::draw(request->settings, shape);
            break;
        case ColourBy::Order:
            drawColouredFrame(request->settings, shape, byOrder);
            break;
        case ColourBy::Facing:
            drawColouredFrame(request->settings, shape, byFacing);
            break;
    }
    // Drawing must be complete before pixels() is read for the PNG.
    glFinish();

    const std::string caption = colourCaption(request->colourBy, byOrder.triangleCount());
    if (!writePng(stdout, context.width(), context.height(), context.pixels(), caption, error))
        return fail(kExitFailure, "cannot write the picture: " + error);
    // Buffered bytes may fail to go out only at the flush, so a full disk can first show here.
    if (std::fflush(stdout) != 0) return fail(kExitFailure, "cannot write the picture to standard output");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Built inside the try, so running out of memory while copying the words gives the same
        // status.
        return render(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        return kRendererOutOfMemoryStatus;  // gaveron-mesh says so, in its own words
    }
}
