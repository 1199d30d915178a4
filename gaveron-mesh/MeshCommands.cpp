// The commands of gaveron-mesh, one entry each, and the functions that run them: one
// primitive's drawing routines against the GL call recorder, printed as the exact call stream
// they emit, as what they draw in each format of the export library's table (an export command a
// row), or as figures about that tessellation; each writes as the primitive draws. render draws
// the viewer's picture of it offscreen.
#include "MeshCommands.h"

#include <cstdio>
#include <functional>
#include <string>

#include "FormatParts.h"
#include "Formats.h"
#include "MeshWords.h"
#include "PrimitiveCatalog.h"
#include "RenderArguments.h"
#include "Statistics.h"
#include "TraceWriter.h"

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
    explicit RequestedShape(const PrimitiveWords& request)
        : m_source(m_primitives, *request.shape, request.segmentsX, request.segmentsY) {}
    const ShapeSource& source() const { return m_source; }

private:
    PrimitiveSet m_primitives;
    ShapeSource m_source;
};

std::string trace(const TraceRequest& request, const OpenOutput& out) {
    PrimitiveSet primitives;
    return exportTo(out.stream, [&](OutputBuffer& buffer) {
        writeTrace(request.shape->in(primitives), request.pass, request.segmentsX, request.segmentsY, buffer);
        return std::string();
    });
}

// list takes nothing but -o and --force.
struct ListRequest {};

std::string listPrimitives(const ListRequest& /*request*/, const OpenOutput& out) {
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        std::fprintf(out.stream, "%s %d %s\n", kind.name, static_cast<int>(kind.type), kind.label);
    }
    return "";
}

// How the request has the corners share their vertices: a weld decides, --indexed or not.
VertexSharing sharingOf(const ExportRequest& request) {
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
void reportWeld(const ExportRequest& request, const WeldOutcome& weld) {
    std::fprintf(stderr,
                 "gaveron-mesh: welded %llu positions into %llu points within %s, the farthest moved by %s; dropped "
                 "%llu triangles whose corners the weld joined\n",
                 static_cast<unsigned long long>(weld.positions), static_cast<unsigned long long>(weld.points),
                 shortText(*request.weldTolerance).c_str(), shortText(weld.largestMove).c_str(),
                 static_cast<unsigned long long>(weld.droppedTriangles));
}

// The line an export prints on standard error when its format left out triangles it cannot hold.
void reportLeftOut(const MeshFormat& format, const WeldOutcome& weld) {
    std::fprintf(stderr,
                 "gaveron-mesh: %s left out %llu triangles with two corners at one place, which it cannot hold\n",
                 format.name, static_cast<unsigned long long>(weld.leftOut));
}

// What the request asks of an export in the format besides the primitive.
ExportOptions optionsAsked(const MeshFormat& format, const ExportRequest& request) {
    ExportOptions options;
    options.normalLines = request.normalLines;
    options.sharing = sharingOf(request);
    options.placement = placementFor(format, request.zUp, request.unitMillimetres.value_or(0.0));
    return options;
}

// An export command: the request's primitive through the format's writer into out, and the weld's
// line once all of it was handed on (not before a failed write's message).
std::string exportMesh(const MeshFormat& format, const ExportRequest& request, const OpenOutput& out) {
    const RequestedShape shape(request);
    WeldOutcome weld;
    return exportTo(
        out.stream,
        [&](OutputBuffer& buffer) { return format.write(shape.source(), optionsAsked(format, request), buffer, weld); },
        [&] {
            if (request.weldTolerance) reportWeld(request, weld);
            if (weld.leftOut > 0) reportLeftOut(format, weld);
        });
}

std::string stats(const StatsRequest& request, const OpenOutput& out) {
    const RequestedShape shape(request);
    const MeshStats figures = computeStats(shape.source(), request.weldTolerance.value_or(kDefaultWeldTolerance));
    // figures of a solid the weld emptied would read as closed: refused, as the exports refuse it
    if (!figures.weldLeftNothing.empty()) return figures.weldLeftNothing;
    if (request.json) {
        writeStatsJson(shape.source().label(), figures, out.stream);
    } else {
        writeStatsText(shape.source().label(), figures, out.stream);
    }
    return "";
}

// What needs less memory where an export's or the statistics' tables grow with the triangles.
const char* const kFewerSegments = "fewer segments";

// A format's export command, made from its row: the shape and its counts, the options the
// format takes, its output's kind.
CommandEntry exportCommand(const MeshFormat& format) {
    return commandEntry(CommandOf<ExportRequest>{
        format.name,
        format.words.summary,
        {{kShapeWord, &ExportRequest::shape},
         {kSegmentsXWord, &ExportRequest::segmentsX},
         {kSegmentsYWord, &ExportRequest::segmentsY}},
        exportOptionsOf(format),
        format.data == FormatData::Binary ? CommandOutput::Binary : CommandOutput::Text,
        kFewerSegments,
        [&format](const ExportRequest& request, const OpenOutput& out) { return exportMesh(format, request, out); }});
}

CommandEntry traceCommand() {
    return commandEntry(CommandOf<TraceRequest>{
        "trace",
        "prints the OpenGL calls one pass emits, one call a line: the function name, then each argument (enumerants "
        "by name, numbers as printf(\"%a\") of the value as a double)",
        {{kShapeWord, &TraceRequest::shape},
         {kPassWord, &TraceRequest::pass},
         {kSegmentsXWord, &TraceRequest::segmentsX},
         {kSegmentsYWord, &TraceRequest::segmentsY}},
        {},
        CommandOutput::Text,
        nullptr,
        trace});
}

CommandEntry statsCommand() {
    return commandEntry(CommandOf<StatsRequest>{
        "stats",
        "prints counts, bounds, degenerate and sliver triangles, the largest move and V - E + F after welding "
        "coincident points (--weld TOL sets how near), distances from the exact surface, and the vertex normals and "
        "facets that point inward",
        {{kShapeWord, &StatsRequest::shape},
         {kSegmentsXWord, &StatsRequest::segmentsX},
         {kSegmentsYWord, &StatsRequest::segmentsY}},
        {{kJsonOption, &StatsRequest::json}, {kStatsWeldOption, &StatsRequest::weldTolerance}},
        CommandOutput::Text,
        kFewerSegments,
        stats});
}

CommandEntry listCommand() {
    return commandEntry(CommandOf<ListRequest>{
        "list",
        "prints the primitives, one a line: the name the other commands take for it, the number the viewer gives it "
        "(0 to 4 in the order of its panel's buttons, as its trace line \"set shape to: N\" prints it) and the label "
        "of its button",
        {},
        {},
        CommandOutput::Text,
        nullptr,
        listPrimitives});
}

CommandTable commandTable() {
    CommandTable table = {traceCommand()};
    for (const MeshFormat& format : kMeshFormats) table.push_back(exportCommand(format));
    table.push_back(statsCommand());
    table.push_back(renderCommand());
    table.push_back(listCommand());
    return table;
}

}  // namespace

const CommandTable& meshCommands() {
    static const CommandTable table = commandTable();
    return table;
}
