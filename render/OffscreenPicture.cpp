/*
 * Turns a request into PNG bytes: checks it, sets up the shape, collects its triangles if a
 * colouring is asked for, draws the frame into Mesa's memory and encodes that memory. A step that
 * fails returns its message at once and the later ones are skipped. The corners are gathered
 * before the GL context exists and passed on by reference, so they have to outlive the drawing.
 */
#include "OffscreenPicture.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CallInterpreter.h"
#include "CanvasFrame.h"
#include "ColouredFrame.h"
#include "OffscreenContext.h"
#include "OsmesaBackEnd.h"
#include "PngWriter.h"
#include "PrimitiveCatalog.h"

namespace {

// The triangles a pass sends, in order, each corner placed in model space and narrowed to float.
class CornersInOrder final : public glrecorder::GeometrySink {
public:
    explicit CornersInOrder(std::vector<float>& corners) : corners(corners) {}

    // A call appends nine floats, a then b then c, the layout that kFloatsPerTriangle and the
    // colourings count on.
    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        for (const glrecorder::SentVertex* corner : {&a, &b, &c}) {
            for (int axis = 0; axis < 3; ++axis) corners.push_back(static_cast<float>(corner->position[axis]));
        }
    }

private:
    std::vector<float>& corners;
};

// The finished frame as the bytes of a PNG file, written through a stream in memory.
std::string encodePng(const OffscreenContext& context, const std::string& caption, std::vector<unsigned char>& png) {
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&bytes, &size);
    if (!memory) return "cannot hold the picture in memory";
    std::string error;
    const bool written = writePng(memory, context.width(), context.height(), context.pixels(), caption, error);
    const bool closed = std::fclose(memory) == 0;  // sets bytes and size
    if (written && closed) png.assign(bytes, bytes + size);
    // The memory stream's buffer belongs to the caller, so it is freed on the failing paths as
    // well; png has its own copy by now.
    std::free(bytes);
    if (!written) return "cannot make the picture: " + error;
    if (!closed) return "cannot hold the picture in memory";
    return "";
}

}  // namespace

std::string drawOffscreenPicture(const RenderRequest& request, std::vector<unsigned char>& png, std::string& caption) {
    // Has to run before the rest: the buffer below is allocated from the request's width and
    // height.
    std::string problem = requestProblem(request);
    if (!problem.empty()) return problem;
    PrimitiveSet primitives;
    Shape& shape = primitiveKindOf(request.shape)->in(primitives);  // a primitive of the catalog: checked above
    shape.setSegments(request.segmentsX, request.segmentsY);
    std::vector<float> corners;
    if (request.colouring) {
        CornersInOrder collector(corners);
        glrecorder::interpretDrawing([&] { shape.draw(); }, collector);
        // The caption needs the number of triangles: 540 floats make 60.
        caption = request.colouring->caption(corners.size() / kFloatsPerTriangle);
    }

    OffscreenContext context(request.width, request.height);
    if (!context.isCurrent()) return context.whyNot();
    OsmesaBackEnd mesa(*context.library());
    if (!mesa.ready()) return "Mesa's offscreen GL has no " + mesa.missingEntryPoint();
    {
        // The recorder is given mesa by pointer, so mesa is declared outside this block and
        // outlives the scope.
        const glrecorder::RecordingScope drawing(glrecorder::Mode::Discard, &mesa);
        frame::setUpContext(request.width, request.height, frame::kCameraEye);
        if (request.colouring) {
            drawColouredFrame(request.settings, shape, *request.colouring, corners);
        } else {
            frame::draw(request.settings, shape);
        }
        // The pixels are read from memory and not through GL, so pending drawing must be complete
        // before encodePng looks at them.
        glFinish();
    }
    return encodePng(context, caption, png);
}
