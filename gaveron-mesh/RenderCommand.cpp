#include "RenderCommand.h"

#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "ModelMesh.h"
#include "PrimitiveCatalog.h"
#include "RenderArguments.h"
#include "RendererProcess.h"
#include "SafeOutput.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The triangles draw() sends, in order, as the renderer reads them: nine native floats each.
std::vector<unsigned char> trianglesInOrder(const RenderRequest& request, std::size_t& count) {
    PrimitiveSet primitives;
    const ModelMesh mesh = captureModelMesh(primitives.of(request.shape), primitiveKindOf(request.shape)->name,
                                            request.segmentsX, request.segmentsY);
    count = mesh.triangleCount();
    std::vector<float> corners;
    corners.reserve(mesh.triangleVertices.size() * 3);
    for (const MeshVertex& vertex : mesh.triangleVertices) {
        for (int axis = 0; axis < 3; ++axis) corners.push_back(static_cast<float>(vertex.position[axis]));
    }
    std::vector<unsigned char> bytes(corners.size() * sizeof(float));
    if (!bytes.empty()) std::memcpy(bytes.data(), corners.data(), bytes.size());
    return bytes;
}

bool writeAll(const std::vector<unsigned char>& bytes, std::FILE* out) {
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

}  // namespace

int renderCommand(const std::vector<std::string>& words) {
    const ParsedRender parsed = parseRenderArguments(words);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "gaveron-mesh: %s\nusage: gaveron-mesh %s\n", parsed.error.c_str(), renderSynopsis());
        return kExitUsage;
    }
    const RenderCommandLine& line = parsed.commandLine;
    const bool toStandardOutput = line.outputPath == kStandardOutputName;
    if (toStandardOutput && isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "gaveron-mesh: not writing a PNG picture to a terminal (give -o FILE)\n");
        return kExitFailure;
    }

    std::size_t triangles = 0;
    const std::vector<unsigned char> input =
        line.request.colourBy == ColourBy::Order ? trianglesInOrder(line.request, triangles) : std::vector<unsigned char>();
    const RendererRun run = runRenderer(requestArguments(line.request), input);
    if (!run.ok) {
        if (!run.error.empty()) std::fprintf(stderr, "gaveron-mesh: %s\n", run.error.c_str());
        return kExitFailure;
    }

    if (toStandardOutput) {
        if (!writeAll(run.output, stdout) || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "gaveron-mesh: cannot write standard output\n");
            return kExitFailure;
        }
        return 0;
    }
    const OutputResult result =
        writeFileSafely(line.outputPath, line.force, [&](std::FILE* out) { return writeAll(run.output, out); });
    if (!result.ok) {
        std::fprintf(stderr, "gaveron-mesh: %s\n", result.error.c_str());
        return kExitFailure;
    }
    // what the colours mean, beside the picture (the file holds it too)
    const std::string caption = colourCaption(line.request.colourBy, triangles);
    if (!caption.empty()) std::printf("%s: %s\n", line.outputPath.c_str(), caption.c_str());
    return std::fflush(stdout) == 0 ? 0 : kExitFailure;
}
