// gaveron-mesh: runs one primitive's drawing routines against the GL call recorder and prints the
// exact call stream they emit, or what they draw as a Wavefront OBJ or binary STL file, or
// figures about that tessellation.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "GlRecorder.h"
#include "MeshArguments.h"
#include "MeshStats.h"
#include "ModelMesh.h"
#include "ObjWriter.h"
#include "PrimitiveCatalog.h"
#include "SafeOutput.h"
#include "StatsReport.h"
#include "StlWriter.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void printHelp() {
    std::printf("%s\n\n", fullUsage().c_str());
    std::printf(
        "trace   prints the OpenGL calls one pass emits, one call a line: the function name, then\n"
        "        each argument (enumerants by name, numbers as printf(\"%%a\") of the value as a double)\n"
        "obj     writes a Wavefront OBJ of exactly the triangles draw() emits, in the viewer's model\n"
        "        space: one v and vn line per vertex sent, in order, one f line per triangle;\n"
        "        --normals adds the normal lines as l elements\n"
        "stl     writes a binary STL of the same triangles (single precision)\n"
        "stats   prints counts, bounds, degenerate triangles, the largest seam gap, V - E + F after\n"
        "        welding coincident points, distances from the exact surface and inward normals;\n"
        "        --json prints them as one JSON object\n"
        "list    prints the primitives, one a line: the SHAPE word, its OBJ_TYPE number and the\n"
        "        label of its button in the viewer\n\n"
        "  SHAPE       %s\n"
        "  PASS        draw (the surface triangles) or normals (the normal lines)\n"
        "  SEGMENTS_X  first segment count, an integer from -1000 to 1000 (default 10)\n"
        "  SEGMENTS_Y  second segment count, likewise (default 10)\n"
        "  -o FILE     write FILE instead of standard output; an existing FILE is kept\n"
        "              unless --force is given, and a failed write leaves no partial file\n\n"
        "Exit status: 0 on success, 1 when the output cannot be written, 2 for bad arguments.\n",
        primitiveNamesText());
}

int trace(const TraceRequest& request) {
    PrimitiveSet primitives;
    Shape* shape = &primitives.of(primitiveKindNamed(request.shape)->type);
    shape->setSegments(request.segmentsX, request.segmentsY);
    const glrecorder::RecordingScope recording(glrecorder::Mode::Record);
    if (request.pass == MeshPass::Draw) {
        shape->draw();
    } else {
        shape->drawNormal();
    }
    recording.writeText(stdout);
    return std::fflush(stdout) == 0 ? 0 : kExitFailure;
}

int listPrimitives() {
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        std::printf("%s %d %s\n", kind.name, static_cast<int>(kind.type), kind.label);
    }
    return std::fflush(stdout) == 0 ? 0 : kExitFailure;
}

int writeToStdout(const std::function<bool(std::FILE*)>& write) {
    const bool written = write(stdout);
    if (std::fflush(stdout) != 0 || !written) {
        std::fprintf(stderr, "gaveron-mesh: cannot write standard output\n");
        return kExitFailure;
    }
    return 0;
}

int exportMesh(const ExportRequest& request) {
    PrimitiveSet primitives;
    const ModelMesh mesh = captureModelMesh(primitives.of(primitiveKindNamed(request.shape)->type), request.shape,
                                            request.segmentsX, request.segmentsY);
    std::function<bool(std::FILE*)> write;
    switch (request.format) {
        case ExportFormat::Obj:
            write = [&](std::FILE* out) { return writeObj(mesh, request.normalLines, out); };
            break;
        case ExportFormat::Stl:
            write = [&](std::FILE* out) { return writeStl(mesh, out); };
            break;
        case ExportFormat::Stats:
            write = [&](std::FILE* out) {
                const MeshStats stats = computeStats(mesh);
                if (request.json) {
                    writeStatsJson(mesh, stats, out);
                } else {
                    writeStatsText(mesh, stats, out);
                }
                return std::ferror(out) == 0;
            };
            break;
    }
    if (request.outputPath.empty()) return writeToStdout(write);
    const OutputResult result = writeFileSafely(request.outputPath, request.force, write);
    if (!result.ok) {
        std::fprintf(stderr, "gaveron-mesh: %s\n", result.error.c_str());
        return kExitFailure;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    const ParsedArguments parsed = parseArguments(words);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "gaveron-mesh: %s\n%s\n", parsed.error.c_str(), parsed.usage.c_str());
        return kExitUsage;
    }
    if (parsed.showHelp) {
        printHelp();
        return 0;
    }
    if (parsed.listPrimitives) return listPrimitives();
    if (parsed.exportRequest) return exportMesh(*parsed.exportRequest);
    return trace(*parsed.trace);
}
