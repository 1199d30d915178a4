// The commands of gaveron-mesh, one entry each, and the functions that run them: one
// primitive's drawing routines against the GL call recorder, printed as the exact call stream
// they emit, as what they draw in a Wavefront OBJ or binary STL file, or as figures about that
// tessellation.
#include "MeshCommands.h"

#include <cstdio>
#include <string>

#include "GlRecorder.h"
#include "MeshArguments.h"
#include "MeshStats.h"
#include "ModelMesh.h"
#include "ObjWriter.h"
#include "PrimitiveCatalog.h"
#include "StatsReport.h"
#include "StlWriter.h"

namespace {

std::string trace(const MeshRequest& request, std::FILE* out) {
    PrimitiveSet primitives;
    Shape* shape = &primitives.of(request.shape->type);
    shape->setSegments(request.segmentsX, request.segmentsY);
    const glrecorder::RecordingScope recording(glrecorder::Mode::Record);
    if (request.pass == MeshPass::Draw) {
        shape->draw();
    } else {
        shape->drawNormal();
    }
    recording.writeText(out);
    return "";
}

std::string listPrimitives(const MeshRequest&, std::FILE* out) {
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        std::fprintf(out, "%s %d %s\n", kind.name, static_cast<int>(kind.type), kind.label);
    }
    return "";
}

ModelMesh capture(const MeshRequest& request) {
    PrimitiveSet primitives;
    return captureModelMesh(primitives.of(request.shape->type), request.shape->name, request.segmentsX,
                            request.segmentsY);
}

std::string obj(const MeshRequest& request, std::FILE* out) {
    writeObj(capture(request), request.normalLines, out);
    return "";
}

std::string stl(const MeshRequest& request, std::FILE* out) {
    // a stream error is reported where the output is committed
    if (!writeStl(capture(request), out) && !std::ferror(out)) return "more triangles than binary STL can count";
    return "";
}

std::string stats(const MeshRequest& request, std::FILE* out) {
    const ModelMesh mesh = capture(request);
    const MeshStats figures = computeStats(mesh);
    if (request.json) {
        writeStatsJson(mesh, figures, out);
    } else {
        writeStatsText(mesh, figures, out);
    }
    return "";
}

const CommandTable kCommands = {
    {"trace",
     "prints the OpenGL calls one pass emits, one call a line: the function name, then each argument (enumerants "
     "by name, numbers as printf(\"%a\") of the value as a double)",
     {&kShapeWord, &kPassWord, &kSegmentsXWord, &kSegmentsYWord},
     {},
     CommandOutput::StandardOutput,
     trace},
    {"obj",
     "writes a Wavefront OBJ of exactly the triangles draw() emits, in the viewer's model space: one v and vn "
     "line per vertex sent, in order, one f line per triangle",
     {&kShapeWord, &kSegmentsXWord, &kSegmentsYWord},
     {&kNormalsOption},
     CommandOutput::TextFile,
     obj},
    {"stl",
     "writes a binary STL of the same triangles (single precision), each facet's normal from its corners in the "
     "order sent",
     {&kShapeWord, &kSegmentsXWord, &kSegmentsYWord},
     {},
     CommandOutput::BinaryFile,
     stl},
    {"stats",
     "prints counts, bounds, degenerate and sliver triangles, the largest seam gap, V - E + F after welding "
     "coincident points, distances from the exact surface, and the vertex normals and facets that point inward",
     {&kShapeWord, &kSegmentsXWord, &kSegmentsYWord},
     {&kJsonOption},
     CommandOutput::StandardOutput,
     stats},
    {"list",
     "prints the primitives, one a line: the SHAPE word, its OBJ_TYPE number and the label of its button in the "
     "viewer",
     {},
     {},
     CommandOutput::StandardOutput,
     listPrimitives},
};

}  // namespace

const CommandTable& meshCommands() { return kCommands; }
