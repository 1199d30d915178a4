#include "RenderCommand.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include <sys/stat.h>

#include "CallInterpreter.h"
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

// A picture file named by -o, rather than standard output, a pipe or a device.
bool isNamedFile(const std::string& path) {
    if (path.empty() || path == "-") return false;
    struct stat status {};
    return stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode);  // new, or replaced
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
    std::fwrite(run.output.data(), 1, run.output.size(), out);  // a failed write is found at commit

    // What the colours mean, beside a picture file (the file holds it too); a picture going to a
    // pipe or a device leaves standard output to it.
    const std::string caption = colourCaption(picture.colourBy, triangles);
    if (!caption.empty() && isNamedFile(request.outputPath))
        std::printf("%s: %s\n", request.outputPath.c_str(), caption.c_str());
    return "";
}
