// The commands of gaveron-mesh, one entry each, and the functions that run them: one
// primitive's drawing routines against the GL call recorder, printed as the exact call stream
// they emit, as what they draw in a Wavefront OBJ, binary STL, glTF or PLY file, or as figures
// about that tessellation; each writes as the primitive draws. render draws the viewer's
// picture of it offscreen.
#include "CommandLine.h"

#include <cstdio>
#include <functional>
#include <string>

#include "FormatParts.h"
#include "Formats.h"
#include "PrimitiveCatalog.h"
#include "RenderArguments.h"
#include "RenderCommand.h"
#include "Statistics.h"

namespace {

// Runs an export into out through a large buffer. A failed write is reported where the output
// is committed; anything else that went wrong is returned. written runs once every byte was
// handed on and nothing else went wrong.
std::string exportTo(
    std::FILE* out, const std::function<std::string(OutputBuffer&)>& write,
    const std::function<void()>& written = [] {}) {
    OutputBuffer buffer(out);
    std::string error = write(buffer);
    buffer.flush();
    if (buffer.failed()) return "";
    if (error.empty()) written();
    return error;
}

// The request's primitive as a source: one of each primitive, kept for the command.
class RequestedShape {
public:
    explicit RequestedShape(const MeshRequest& request)
        : m_source(request.shape->in(m_primitives), *request.shape, request.segmentsX, request.segmentsY) {}
    const ShapeSource& source() const { return m_source; }

private:
    PrimitiveSet m_primitives;
    ShapeSource m_source;
};

std::string trace(const MeshRequest& request, std::FILE* out) {
    PrimitiveSet primitives;
    const DrawingPass pass = request.pass == MeshPass::Draw ? DrawingPass::Surface : DrawingPass::NormalLines;
    return exportTo(out, [&](OutputBuffer& buffer) {
        writeTrace(request.shape->in(primitives), pass, request.segmentsX, request.segmentsY, buffer);
        return std::string();
    });
}

std::string listPrimitives(const MeshRequest&, std::FILE* out) {
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        std::fprintf(out, "%s %d %s\n", kind.name, static_cast<int>(kind.type), kind.label);
    }
    return "";
}

// How the request has the corners share their vertices: a weld decides, --indexed or not.
VertexSharing sharingOf(const MeshRequest& request) {
    VertexSharing sharing;
    if (request.weldTolerance) {
        sharing.kind = VertexSharing::Kind::Welded;
        sharing.tolerance = *request.weldTolerance;
    } else if (request.indexed) {
        sharing.kind = VertexSharing::Kind::Indexed;
    }
    return sharing;
}

// The line a welded export prints on standard error once written.
void reportWeld(const MeshRequest& request, const WeldOutcome& weld) {
    std::fprintf(stderr,
                 "gaveron-mesh: welded %llu positions into %llu points within %s; dropped %llu triangles whose "
                 "corners the weld joined\n",
                 static_cast<unsigned long long>(weld.positions), static_cast<unsigned long long>(weld.points),
                 shortText(*request.weldTolerance).c_str(), static_cast<unsigned long long>(weld.droppedTriangles));
}

// A format's writer over a source, with what the request asks of the format: "" when written,
// else why not; what a weld joined and dropped goes to weld.
using MeshWriter = std::string (*)(const MeshSource& source, const MeshRequest& request, OutputBuffer& out,
                                   WeldOutcome& weld);

// The export commands: the request's primitive through a format's writer into out, and the
// weld's line once all of it was handed on (not before a failed write's message).
template <MeshWriter write>
std::string exportMesh(const MeshRequest& request, std::FILE* out) {
    const RequestedShape shape(request);
    WeldOutcome weld;
    return exportTo(
        out, [&](OutputBuffer& buffer) { return write(shape.source(), request, buffer, weld); },
        [&] {
            if (request.weldTolerance) reportWeld(request, weld);
        });
}

std::string objFile(const MeshSource& source, const MeshRequest& request, OutputBuffer& out, WeldOutcome& weld) {
    return writeObj(source, request.normalLines, sharingOf(request), out, weld);
}

std::string stlFile(const MeshSource& source, const MeshRequest& request, OutputBuffer& out, WeldOutcome& weld) {
    return writeStl(source, sharingOf(request), out, weld);
}

std::string gltfFile(const MeshSource& source, const MeshRequest& request, OutputBuffer& out, WeldOutcome& weld) {
    return writeGltf(source, request.normalLines, sharingOf(request), out, weld);
}

std::string plyFile(const MeshSource& source, const MeshRequest& request, OutputBuffer& out, WeldOutcome& weld) {
    return writePly(source, sharingOf(request), out, weld);
}

std::string stats(const MeshRequest& request, std::FILE* out) {
    const RequestedShape shape(request);
    const MeshStats figures = computeStats(shape.source(), request.weldTolerance.value_or(kDefaultWeldTolerance));
    if (request.json) {
        writeStatsJson(shape.source().label(), figures, out);
    } else {
        writeStatsText(shape.source().label(), figures, out);
    }
    return "";
}

// What needs less memory where an export's or the statistics' tables grow with the triangles.
const char* const kFewerSegments = "fewer segments";

const CommandTable kCommands = {
    {"trace",
     "prints the OpenGL calls one pass emits, one call a line: the function name, then each argument (enumerants "
     "by name, numbers as printf(\"%a\") of the value as a double)",
     {&kShapeWord, &kPassWord, &kSegmentsXWord, &kSegmentsYWord},
     {},
     CommandOutput::Text,
     nullptr,
     trace},
    {"obj",
     "writes a Wavefront OBJ of exactly the triangles draw() emits, in the viewer's model space: one v and vn "
     "line per vertex sent, in order, one f line per triangle; with --indexed, each distinct position and normal "
     "once; with --weld, the points and the triangles kept",
     {&kShapeWord, &kSegmentsXWord, &kSegmentsYWord},
     {&kNormalsOption, &kObjIndexedOption, &kObjWeldOption},
     CommandOutput::Text,
     kFewerSegments,
     exportMesh<objFile>},
    {"stl",
     "writes a binary STL of the same triangles (single precision), each facet's normal from its corners in the "
     "order sent; with --weld, the triangles kept, their corners moved to their points",
     {&kShapeWord, &kSegmentsXWord, &kSegmentsYWord},
     {&kStlWeldOption},
     CommandOutput::Binary,
     kFewerSegments,
     exportMesh<stlFile>},
    {"gltf",
     "writes a binary glTF 2.0 file (GLB) of the same triangles: positions and normals as float32, in order, a "
     "grey material; a vertex sent with the zero normal gets its triangle's unit normal, as glTF wants "
     "unit normals; with --indexed, each distinct vertex once and 32-bit indices; with --weld, the points' "
     "positions alone and the kept triangles' indices",
     {&kShapeWord, &kSegmentsXWord, &kSegmentsYWord},
     {&kGltfNormalsOption, &kStoredIndexedOption, &kPointsWeldOption},
     CommandOutput::Binary,
     kFewerSegments,
     exportMesh<gltfFile>},
    {"ply",
     "writes a binary little-endian PLY file of the same triangles: one vertex (position and normal as floats) per "
     "vertex sent, in order, one face per triangle; with --indexed, each distinct vertex once; with --weld, the "
     "points (x y z alone) and the kept triangles' faces",
     {&kShapeWord, &kSegmentsXWord, &kSegmentsYWord},
     {&kStoredIndexedOption, &kPointsWeldOption},
     CommandOutput::Binary,
     kFewerSegments,
     exportMesh<plyFile>},
    {"stats",
     "prints counts, bounds, degenerate and sliver triangles, the largest seam gap, V - E + F after welding "
     "coincident points (--weld TOL sets how near), distances from the exact surface, and the vertex normals and "
     "facets that point inward",
     {&kShapeWord, &kSegmentsXWord, &kSegmentsYWord},
     {&kJsonOption, &kStatsWeldOption},
     CommandOutput::Text,
     kFewerSegments,
     stats},
    {"render",
     kRenderSummary,
     {&kShapeWord, &kPictureSegmentsXWord, &kPictureSegmentsYWord},
     {&kWireOption, &kSmoothOption, &kNoFillOption, &kNormalLinesOption, &kRotateOption, &kScaleOption, &kSizeOption,
      &kColourByOption},
     CommandOutput::Binary,
     "fewer segments or a smaller picture",
     renderPicture,
     renderRequestProblem},
    {"list",
     "prints the primitives, one a line: the name the other commands take for it, the number the viewer gives "
     "it (0 to 4 in the order of its panel's buttons, as its trace line \"set shape to: N\" prints it) and the "
     "label of its button",
     {},
     {},
     CommandOutput::Text,
     nullptr,
     listPrimitives},
};

}  // namespace

const CommandTable& meshCommands() { return kCommands; }
