/*
 * Formats figures that are already measured, either as padded lines for people or as one JSON
 * object for programs. Measured distances and coordinates go through roundTripText in both forms;
 * the text form shortens only the two thresholds it quotes. Neither writer checks what fprintf
 * returns, so a caller that cares about a failed write has to ask the stream afterwards.
 */
#include "StatsReport.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "NumberText.h"

namespace {

// Two overloads, because the counts are unsigned while V - E + F is signed and can fall below
// zero: 9 vertices, 27 edges and 17 faces give -1.
std::string text(std::size_t value) { return std::to_string(value); }
std::string text(long long value) { return std::to_string(value); }

// Three significant digits, for thresholds quoted in passing: 0.000012345 reads "1.23e-05". Too
// coarse for a figure that someone may want to read back.
std::string shortText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3g", value);
    return buffer;
}

std::string pointText(glm::dvec3 p) { return roundTripText(p.x) + " " + roundTripText(p.y) + " " + roundTripText(p.z); }

// The same three coordinates as pointText, but with the brackets and commas that make them a JSON
// array.
std::string jsonPoint(glm::dvec3 p) {
    return "[" + roundTripText(p.x) + ", " + roundTripText(p.y) + ", " + roundTripText(p.z) + "]";
}

}  // namespace

// mesh.shape becomes a std::string here, so it must not be null.
void writeStatsText(const MeshLabel& mesh, const MeshStats& s, std::FILE* out) {
    const std::string segments = std::to_string(mesh.segmentsX) + " " + std::to_string(mesh.segmentsY);
    // All the values are turned into text before the first line is printed, since the column width
    // depends on every label. The order of this table is the order of the report.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"shape", mesh.shape},
        {"segments", segments},
        {"triangles", text(s.triangles)},
        {"vertices sent", text(s.verticesSent)},
        {"distinct positions", text(s.distinctPositions)},
        {"normal lines", text(s.normalLines)},
        {"bounding box min", s.hasBounds ? pointText(s.boundsMin) : "none"},
        {"bounding box max", s.hasBounds ? pointText(s.boundsMax) : "none"},
        {"degenerate triangles", text(s.degenerateTriangles) + " (zero area in single precision)"},
        {"slivers", text(s.slivers) + " (height under " + shortText(kSliverHeightRatio) +
                        " of the longest edge, degenerate ones included)"},
        {"largest seam gap",
         roundTripText(s.largestSeamGap) + " (welding points within " + shortText(s.weldTolerance) + ")"},
        {"welded V E F", text(s.weldedVertices) + " " + text(s.weldedEdges) + " " + text(s.weldedFaces)},
        {"V - E + F", text(s.eulerCharacteristic)},
        {"collapsed by welding", text(s.collapsedTriangles) + " triangles"},
        {"open edges", text(s.boundaryEdges) + " (of one face only)"},
        {"overused edges", text(s.overusedEdges) + " (of three faces or more)"},
        {"vertex off surface", roundTripText(s.largestVertexDistance) + " (largest distance)"},
        {"centroid off surface", roundTripText(s.largestCentroidDistance) + " (largest distance, the chord error)"},
        {"inward vertex normals", text(s.inwardNormals) + " of " + text(s.verticesSent) + " vertices"},
        {"zero normals", text(s.zeroNormals)},
        {"inward facets", text(s.inwardFacets) + " of " + text(s.triangles) + ", " + text(s.inwardSliverFacets) +
                              " of them slivers (normal from the vertex order, as STL carries it)"},
    };
    // The longest label sets the column. With "inward vertex normals" at 21 characters, "shape"
    // gets 16 spaces of padding, then the two that separate the columns.
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.first.size());
    for (const auto& row : rows) {
        // The * in the format reads an int from the arguments, so the size_t width has to be cast.
        std::fprintf(out, "%-*s  %s\n", static_cast<int>(width), row.first.c_str(), row.second.c_str());
    }
}

// mesh.shape is put between the quotes as it stands, so it has to be a plain name without quotes
// or backslashes. The keys are what programs look up, so renaming one breaks its readers, whereas
// the labels of the text form are only read by eye.
void writeStatsJson(const MeshLabel& mesh, const MeshStats& s, std::FILE* out) {
    std::fprintf(out, "{\n");
    std::fprintf(out, "  \"shape\": \"%s\",\n", mesh.shape);
    std::fprintf(out, "  \"segments\": [%d, %d],\n", mesh.segmentsX, mesh.segmentsY);
    std::fprintf(out, "  \"triangles\": %zu,\n", s.triangles);
    std::fprintf(out, "  \"vertices_sent\": %zu,\n", s.verticesSent);
    std::fprintf(out, "  \"distinct_positions\": %zu,\n", s.distinctPositions);
    std::fprintf(out, "  \"normal_lines\": %zu,\n", s.normalLines);
    // The key is written in both cases, so a reader finds it even for a mesh without bounds and
    // tests for null.
    if (s.hasBounds) {
        std::fprintf(out, "  \"bounding_box\": {\"min\": %s, \"max\": %s},\n", jsonPoint(s.boundsMin).c_str(),
                     jsonPoint(s.boundsMax).c_str());
    } else {
        std::fprintf(out, "  \"bounding_box\": null,\n");
    }
    std::fprintf(out, "  \"degenerate_triangles\": %zu,\n", s.degenerateTriangles);
    // Written with roundTripText, not shortText, so that a program gets the threshold itself and
    // not a rounded form of it.
    std::fprintf(out, "  \"sliver_height_ratio\": %s,\n", roundTripText(kSliverHeightRatio).c_str());
    std::fprintf(out, "  \"slivers\": %zu,\n", s.slivers);
    std::fprintf(out, "  \"weld_tolerance\": %s,\n", roundTripText(s.weldTolerance).c_str());
    std::fprintf(out, "  \"largest_seam_gap\": %s,\n", roundTripText(s.largestSeamGap).c_str());
    std::fprintf(out, "  \"welded_vertices\": %zu,\n", s.weldedVertices);
    std::fprintf(out, "  \"welded_edges\": %zu,\n", s.weldedEdges);
    std::fprintf(out, "  \"welded_faces\": %zu,\n", s.weldedFaces);
    std::fprintf(out, "  \"euler_characteristic\": %lld,\n", s.eulerCharacteristic);
    std::fprintf(out, "  \"collapsed_triangles\": %zu,\n", s.collapsedTriangles);
    std::fprintf(out, "  \"open_edges\": %zu,\n", s.boundaryEdges);
    std::fprintf(out, "  \"overused_edges\": %zu,\n", s.overusedEdges);
    std::fprintf(out, "  \"largest_vertex_distance\": %s,\n", roundTripText(s.largestVertexDistance).c_str());
    std::fprintf(out, "  \"largest_centroid_distance\": %s,\n", roundTripText(s.largestCentroidDistance).c_str());
    std::fprintf(out, "  \"inward_normals\": %zu,\n", s.inwardNormals);
    std::fprintf(out, "  \"zero_normals\": %zu,\n", s.zeroNormals);
    std::fprintf(out, "  \"inward_facets\": %zu,\n", s.inwardFacets);
    // The last member has no comma after it; a figure added below has to bring one to this line,
    // or the object is no longer valid JSON.
    std::fprintf(out, "  \"inward_sliver_facets\": %zu\n", s.inwardSliverFacets);
    std::fprintf(out, "}\n");
}
