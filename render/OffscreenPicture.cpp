#include "OffscreenPicture.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "CanvasFrame.h"
#include "ColouredFrame.h"
#include "OffscreenContext.h"
#include "OsmesaBackEnd.h"
#include "PngWriter.h"
#include "PrimitiveCatalog.h"

namespace {

// The finished frame as the bytes of a PNG file, written through a stream in memory. A stream in
// memory fails only for want of memory: std::bad_alloc then, as writePng throws for libpng's own.
std::string encodePng(const OffscreenContext& context, const std::string& caption, std::vector<unsigned char>& png) {
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&bytes, &size);
    if (!memory) throw std::bad_alloc();
    std::string error;
    bool written = false;
    bool ranOut = false;
    try {
        written = writePng(memory, context.width(), context.height(), context.pixels(), caption, error);
    } catch (const std::bad_alloc&) {
        ranOut = true;  // thrown again below, once the stream is closed and its bytes freed
    }
    ranOut = std::fclose(memory) != 0 || ranOut;  // sets bytes and size
    const std::unique_ptr<char, decltype(&std::free)> held(bytes, &std::free);
    if (ranOut) throw std::bad_alloc();
    if (!written) return "cannot make the picture: " + error;
    png.assign(bytes, bytes + size);
    return "";
}

}  // namespace

std::string drawOffscreenPicture(const RenderRequest& request, std::vector<unsigned char>& png, std::string& caption) {
    std::string problem = requestProblem(request);
    if (!problem.empty()) return problem;
    PrimitiveSet primitives;
    const PrimitiveKind& kind = *primitiveKindOf(request.shape);  // a primitive of the catalog: checked above
    Shape& shape = kind.in(primitives);
    shape.setSegments(request.segmentsX, request.segmentsY);
    const std::size_t triangles = sentCounts(kind, request.segmentsX, request.segmentsY).triangles;
    std::vector<float> corners;
    if (request.colouring) {
        if (request.colouring->drawsCorners) collectCorners(shape, request.segmentsX, request.segmentsY, corners);
        caption = request.colouring->caption(triangles);
    }

    OffscreenContext context(request.width, request.height);
    if (!context.isCurrent()) return context.whyNot();
    OsmesaBackEnd mesa(*context.library());
    if (!mesa.ready()) return "Mesa's offscreen GL has no " + mesa.missingEntryPoint();
    {
        const glrecorder::RecordingScope drawing(glrecorder::Mode::Discard, &mesa);
        frame::setUpContext(request.width, request.height, frame::kCameraEye);
        if (request.colouring) {
            drawColouredFrame(request.settings, {shape, frame::wholeSurface(), triangles, corners}, *request.colouring);
        } else {
            frame::draw(request.settings, shape);
        }
        glFinish();
    }
    if (context.ranOutOfMemory()) throw std::bad_alloc();  // a frame with parts dropped is no picture
    return encodePng(context, caption, png);
}
