#include "RenderCommand.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "CallInterpreter.h"
#include "OutputRules.h"
#include "PictureCheck.h"
#include "RendererProcess.h"

const char* const kRenderSummary =
    "draws the picture the viewer's canvas shows for the panel settings given, without a display (Mesa's "
    "offscreen GL), and writes it as PNG; with --color-by, what the colours mean is printed beside a file and kept "
    "in it as its description";

namespace {

// The corners of each triangle a pass sends, in model space, rounded to float.
class CornerCollector final : public glrecorder::GeometrySink {
public:
    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        for (const glrecorder::SentVertex* corner : {&a, &b, &c}) {
            for (int axis = 0; axis < 3; ++axis) corners.push_back(static_cast<float>(corner->position[axis]));
        }
    }
    std::vector<float> corners;
};

// The triangles draw() sends, in order, as the renderer reads them: nine native floats each.
std::vector<unsigned char> trianglesInOrder(const MeshRequest& request, std::size_t& count) {
    PrimitiveSet primitives;
    Shape& shape = request.shape->in(primitives);
    shape.setSegments(request.segmentsX, request.segmentsY);
    CornerCollector collector;
    glrecorder::interpretDrawing([&] { shape.draw(); }, collector);
    const std::vector<float>& corners = collector.corners;
    count = corners.size() / 9;
    std::vector<unsigned char> bytes(corners.size() * sizeof(float));
    if (!bytes.empty()) std::memcpy(bytes.data(), corners.data(), bytes.size());
    return bytes;
}

}  // namespace

std::string renderPicture(const MeshRequest& request, std::FILE* out) {
    RenderRequest picture = request.picture;
    picture.shape = request.shape->type;
    picture.segmentsX = request.segmentsX;
    picture.segmentsY = request.segmentsY;

    std::size_t triangles = 0;
    const std::vector<unsigned char> input = picture.colourBy == ColourBy::Order ? trianglesInOrder(request, triangles)
                                                                                 : std::vector<unsigned char>();
    const RendererRun run = runRenderer(requestArguments(picture), input);
    if (!run.ok) return run.error.empty() ? "the renderer made no picture" : run.error;
    std::string problem = pictureProblem(run.output, picture.width, picture.height);
    if (!problem.empty()) return problem;
    std::fwrite(run.output.data(), 1, run.output.size(), out);  // a failed write is found at commit

    // What the colours mean, beside a picture file (the file holds it too); a picture going to a
    // stream, a pipe or a device leaves standard output to it. A caption that cannot be written
    // fails the command like any other write.
    const std::string caption = colourCaption(picture.colourBy, triangles);
    if (caption.empty() || !request.outputIsFile) return "";
    return writeToStandardOutput(request.outputPath + ": " + caption + "\n");
}
