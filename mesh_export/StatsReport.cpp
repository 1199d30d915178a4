/*
 * Turns a MeshLabel and a filled MeshStats into text or JSON, formatting figures that were
 * computed before. figuresOf builds the whole table with both forms of each row; statsText then
 * reads the labels and texts, and writeStatsJson the JSON members. The order of the rows is
 * therefore the order of both outputs, and a figure is added or moved in that table alone.
 * writeStatsText prints what statsText returns, character for character. Bounds that do not exist
 * show as "none" in the text and as null in the JSON.
 */
#include "Statistics.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FormatParts.h"

namespace {

// Two overloads because the counts are std::size_t while the Euler characteristic is signed: a
// closed surface with two handles has -2.
std::string text(std::size_t value) { return std::to_string(value); }
std::string text(long long value) { return std::to_string(value); }

std::string pointText(glm::dvec3 p) { return roundTripText(p.x) + " " + roundTripText(p.y) + " " + roundTripText(p.z); }

std::string jsonPoint(glm::dvec3 p) {
    return "[" + roundTripText(p.x) + ", " + roundTripText(p.y) + ", " + roundTripText(p.z) + "]";
}

std::string jsonBox(glm::dvec3 min, glm::dvec3 max) {
    return "{\"min\": " + jsonPoint(min) + ", \"max\": " + jsonPoint(max) + "}";
}

// One figure as both forms show it: a line of the text (its label and value), and the members it
// gives the JSON object, none where the JSON states it with another figure's.
struct JsonMember {
    const char* key;
    // Ready-made JSON, printed as it stands: numbers are bare, points and boxes bring their
    // brackets, and the shape's name brings its own quotes.
    std::string value;
};

// label and the members' keys are plain pointers that the table does not own, so they have to
// outlive it, as string literals do.
struct Figure {
    const char* label;
    std::string text;
    std::vector<JsonMember> json;
};

std::vector<Figure> figuresOf(const MeshLabel& mesh, const MeshStats& s) {
    // A box is one JSON member but two lines of text: the row of the minimum carries the whole
    // box, and the row of the maximum has an empty member list.
    const std::string boundingBox = s.hasBounds ? jsonBox(s.boundsMin, s.boundsMax) : "null";
    // With no face left, the welded bounds still hold their zero defaults, which would read as a
    // real box at the origin.
    const bool welded = s.weldedFaces > 0;  // some triangle kept, so some point
    const std::string weldedBox = welded ? jsonBox(s.weldedBoundsMin, s.weldedBoundsMax) : "null";
    // The remarks after a figure are for the text only. A threshold named in one gets a JSON
    // member of its own (sliver_height_ratio, weld_tolerance), written with roundTripText where
    // the text uses shortText.
    return {
        {"shape", mesh.kind.name, {{"shape", std::string("\"") + mesh.kind.name + "\""}}},
        {"segments",
         std::to_string(mesh.segmentsX) + " " + std::to_string(mesh.segmentsY),
         {{"segments", "[" + std::to_string(mesh.segmentsX) + ", " + std::to_string(mesh.segmentsY) + "]"}}},
        {"triangles", text(s.triangles), {{"triangles", text(s.triangles)}}},
        {"vertices sent", text(s.verticesSent), {{"vertices_sent", text(s.verticesSent)}}},
        {"distinct positions", text(s.distinctPositions), {{"distinct_positions", text(s.distinctPositions)}}},
        {"normal lines", text(s.normalLines), {{"normal_lines", text(s.normalLines)}}},
        {"bounding box min", s.hasBounds ? pointText(s.boundsMin) : "none", {{"bounding_box", boundingBox}}},
        {"bounding box max", s.hasBounds ? pointText(s.boundsMax) : "none", {}},
        {"degenerate triangles",
         text(s.degenerateTriangles) + " (zero area in single precision)",
         {{"degenerate_triangles", text(s.degenerateTriangles)}}},
        {"slivers",
         text(s.slivers) + " (height under " + shortText(kSliverHeightRatio) +
             " of the longest edge, degenerate ones included)",
         {{"sliver_height_ratio", roundTripText(kSliverHeightRatio)}, {"slivers", text(s.slivers)}}},
        {"largest move",
         roundTripText(s.largestMove) + " (welding points within " + shortText(s.weldTolerance) +
             ": the farthest a position is from its point)",
         {{"weld_tolerance", roundTripText(s.weldTolerance)}, {"largest_move", roundTripText(s.largestMove)}}},
        {"welded V E F",
         text(s.weldedVertices) + " " + text(s.weldedEdges) + " " + text(s.weldedFaces),
         {{"welded_vertices", text(s.weldedVertices)},
          {"welded_edges", text(s.weldedEdges)},
          {"welded_faces", text(s.weldedFaces)}}},
        {"welded box min", welded ? pointText(s.weldedBoundsMin) : "none", {{"welded_bounding_box", weldedBox}}},
        {"welded box max", welded ? pointText(s.weldedBoundsMax) : "none", {}},
        {"V - E + F", text(s.eulerCharacteristic), {{"euler_characteristic", text(s.eulerCharacteristic)}}},
        {"collapsed by welding",
         text(s.collapsedTriangles) + " triangles",
         {{"collapsed_triangles", text(s.collapsedTriangles)}}},
        {"open edges", text(s.boundaryEdges) + " (of one face only)", {{"open_edges", text(s.boundaryEdges)}}},
        {"overused edges",
         text(s.overusedEdges) + " (of three faces or more)",
         {{"overused_edges", text(s.overusedEdges)}}},
        {"vertex off surface",
         roundTripText(s.largestVertexDistance) + " (largest distance)",
         {{"largest_vertex_distance", roundTripText(s.largestVertexDistance)}}},
        {"centroid off surface",
         roundTripText(s.largestCentroidDistance) + " (largest distance, the chord error)",
         {{"largest_centroid_distance", roundTripText(s.largestCentroidDistance)}}},
        {"inward vertex normals",
         text(s.inwardNormals) + " of " + text(s.verticesSent) + " vertices",
         {{"inward_normals", text(s.inwardNormals)}}},
        {"zero normals", text(s.zeroNormals), {{"zero_normals", text(s.zeroNormals)}}},
        {"inward facets",
         text(s.inwardFacets) + " of " + text(s.triangles) + ", " + text(s.inwardSliverFacets) +
             " of them slivers (normal from the vertex order, as STL carries it)",
         {{"inward_facets", text(s.inwardFacets)}, {"inward_sliver_facets", text(s.inwardSliverFacets)}}},
    };
}

}  // namespace

std::string statsText(const MeshLabel& mesh, const MeshStats& stats) {
    const std::vector<Figure> figures = figuresOf(mesh, stats);
    std::size_t width = 0;
    // The longest label sets the column. It is "inward vertex normals" with 21 characters, so
    // values start after 23, and "shape" with 5 is followed by 21 - 5 + 2 = 18 spaces.
    for (const Figure& figure : figures) width = std::max(width, std::strlen(figure.label));
    std::string text;
    for (const Figure& figure : figures) {
        text += figure.label;
        text.append(width - std::strlen(figure.label) + 2, ' ');
        text += figure.text + "\n";
    }
    return text;
}

void writeStatsText(const MeshLabel& mesh, const MeshStats& stats, std::FILE* out) {
    std::fputs(statsText(mesh, stats).c_str(), out);
}

void writeStatsJson(const MeshLabel& mesh, const MeshStats& stats, std::FILE* out) {
    std::fprintf(out, "{\n");
    // Empty before the first member and a comma with a line break before each later one, so no
    // comma trails the last, and rows without members leave no gap.
    const char* separator = "";
    for (const Figure& figure : figuresOf(mesh, stats)) {
        for (const JsonMember& member : figure.json) {
            std::fprintf(out, "%s  \"%s\": %s", separator, member.key, member.value.c_str());
            separator = ",\n";
        }
    }
    std::fprintf(out, "\n}\n");
}
