/*
 * Writes a mesh as a 3MF package of three parts: the content types, the relationships and the
 * model. writeThreeMf first makes a numbered mesh, either welded within a tolerance or with
 * bit-equal positions shared, and settles which triangles are kept. ModelPart then turns that mesh
 * into XML piece by piece, moving through its stages from head to vertices, triangles and tail as
 * next() is called. The mesh has to be complete before the model is written, since the vertices
 * come ahead of the triangles and an empty mesh takes a different head.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "FormatParts.h"
#include "FormatWriters.h"
#include "PackageParts.h"
#include "PointWelding.h"
#include "SharedMesh.h"

namespace {

// The package's fixed parts: what each part's name means, and where the model is.
const char* const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
    " <Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
    " <Default Extension=\"model\" ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>\n"
    "</Types>\n";
const char* const kRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
    " <Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
    "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>\n"
    "</Relationships>\n";

constexpr std::size_t kIndexTextMax = 20;   // the digits of a 64-bit count
// Bounds the memory a piece takes: 4096 triangle lines of at most 64 + 3 * 20 = 124 characters
// need 507904 bytes, however large the mesh is.
constexpr std::size_t kLinesAPiece = 4096;  // vertices or triangles a piece of the model
constexpr std::size_t kVertexTextMax = 64 + 3 * kRoundTripTextMax;
constexpr std::size_t kTriangleTextMax = 64 + 3 * kIndexTextMax;

// Returns the new end and writes no terminator; the caller has to have made room.
char* appendText(char* at, const char* text) {
    while (*text != '\0') *at++ = *text++;
    return at;
}

char* appendIndex(char* at, std::uint64_t index) { return std::to_chars(at, at + kIndexTextMax, index).ptr; }

// The model part: the object's vertices and triangles, made a few thousand lines a piece from the
// numbered mesh as the archive takes them. A mesh of no triangle is no object: the model's
// resources and build are empty then.
class ModelPart : public PackagePart {
public:
    // The mesh is held by reference and has to outlive the part.
    ModelPart(std::string head, const SharedMesh<glm::dvec3>& mesh) : m_head(std::move(head)), m_mesh(mesh) {}

    // The relationships part names this same path, with a leading slash, as its target; the two
    // have to change together.
    const char* name() const override { return "3D/3dmodel.model"; }
    // Puts back the stage and the position together, so that next() can give the part again from
    // its head.
    void start() override {
        m_stage = Stage::Head;
        m_next = 0;
    }
    // Only false means the end. A piece can be empty and still return true, as when all 4096
    // triangles of a step were dropped.
    bool next(std::string& piece) override {
        piece.clear();
        switch (m_stage) {
            case Stage::Head:
                if (m_mesh.keptTriangles == 0) {
                    piece = m_head + " <resources/>\n <build/>\n</model>\n";
                    m_stage = Stage::Done;
                    return true;
                }
                piece = m_head +
                        " <resources>\n  <object id=\"1\" type=\"model\">\n   <mesh>\n"
                        "    <vertices>\n";
                m_stage = Stage::Vertices;
                return true;
            case Stage::Vertices:
                putVertices(piece);
                return true;
            case Stage::Triangles:
                putTriangles(piece);
                return true;
            case Stage::Tail:
                piece =
                    "    </triangles>\n   </mesh>\n  </object>\n </resources>\n <build>\n  <item objectid=\"1\"/>\n"
                    " </build>\n</model>\n";
                m_stage = Stage::Done;
                return true;
            case Stage::Done:
                return false;
        }
        return false;
    }

private:
    enum class Stage { Head, Vertices, Triangles, Tail, Done };

    void putVertices(std::string& piece) {
        const std::size_t end = std::min(m_mesh.vertices(), m_next + kLinesAPiece);
        // Room for the longest possible lines, cut to the real length at the end. The extra 64 is
        // for the 32 characters that close the vertices and open the triangles.
        piece.resize((end - m_next) * kVertexTextMax + 64);
        char* const first = &piece[0];
        char* at = first;
        for (; m_next < end; ++m_next) {
            const glm::dvec3& p = m_mesh.vertex(m_next);
            at = appendText(at, "     <vertex x=\"");
            at = m_numbers.append(at, p.x);
            at = appendText(at, "\" y=\"");
            at = m_numbers.append(at, p.y);
            at = appendText(at, "\" z=\"");
            at = m_numbers.append(at, p.z);
            at = appendText(at, "\"/>\n");
        }
        // Closes the list in the same piece as the last vertex: 5000 vertices give pieces of 4096
        // and 904, the second with the closing tags. m_next goes back to 0 because it counts
        // corners from here on.
        if (m_next == m_mesh.vertices()) {
            at = appendText(at, "    </vertices>\n    <triangles>\n");
            m_stage = Stage::Triangles;
            m_next = 0;
        }
        piece.resize(static_cast<std::size_t>(at - first));
    }

    void putTriangles(std::string& piece) {
        const std::size_t corners = m_mesh.vertexOf.size();
        // Steps by whole triangles, 12288 corners at a time, so each piece starts at a first
        // corner.
        const std::size_t end = std::min(corners, m_next + 3 * kLinesAPiece);
        piece.resize((end - m_next) / 3 * kTriangleTextMax);
        char* const first = &piece[0];
        char* at = first;
        for (; m_next < end; m_next += 3) {
            // Dropped triangles count toward the step but write nothing, so a piece may hold fewer
            // lines than 4096.
            if (m_mesh.vertexOf[m_next] == SharedMesh<glm::dvec3>::kDropped) continue;
            at = appendText(at, "     <triangle v1=\"");
            at = appendIndex(at, m_mesh.vertexOf[m_next]);
            at = appendText(at, "\" v2=\"");
            at = appendIndex(at, m_mesh.vertexOf[m_next + 1]);
            at = appendText(at, "\" v3=\"");
            at = appendIndex(at, m_mesh.vertexOf[m_next + 2]);
            at = appendText(at, "\"/>\n");
        }
        if (m_next >= corners) m_stage = Stage::Tail;
        piece.resize(static_cast<std::size_t>(at - first));
    }

    std::string m_head;
    const SharedMesh<glm::dvec3>& m_mesh;
    Stage m_stage = Stage::Head;
    std::size_t m_next = 0;  // the next vertex, or the first corner of the next triangle
    RecentRoundTrips m_numbers;
};

// The model's start, up to its resources: its unit, and what the file holds.
std::string modelHead(const MeshLabel& label, const std::string& description) {
    // The name and the description go in without XML escaping, so they must not contain characters
    // such as < or &. The coordinates are declared as millimetres and are not scaled for it here.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<model unit=\"millimeter\" xml:lang=\"en-US\" "
           "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\">\n"
           " <metadata name=\"Title\">gaveron-mesh 3mf " +
           std::string(label.kind.name) + " " + std::to_string(label.segmentsX) + " " +
           std::to_string(label.segmentsY) +
           "</metadata>\n"
           " <metadata name=\"Application\">gaveron-mesh</metadata>\n"
           " <metadata name=\"Description\">" +
           description + "</metadata>\n";
}

}  // namespace

std::string writeThreeMf(const MeshSource& source, const ExportOptions& options, OutputBuffer& out, WeldOutcome& weld) {
    const PlacedSource placed(source, options.placement);
    const bool welded = options.sharing.kind == VertexSharing::Kind::Welded;
    std::string description;
    SharedMesh<glm::dvec3> mesh = welded ? weldedMesh(placed, options.sharing.tolerance, weld)
                                         : indexedMesh<glm::dvec3>(placed, Sameness::Bits, positionOf);
    // A weld that leaves no triangle ends here with its message, before this function writes any
    // of the package.
    if (!weld.leftNothing.empty()) return weld.leftNothing;
    if (welded) {
        description = "The triangles draw() emits, in order, in model space, positions within " +
                      roundTripText(options.sharing.tolerance) +
                      " welded: each vertex a point, the first position sent of those joined, and without the "
                      "triangles whose corners the weld joined";
    } else {
        // a triangle of 3MF has three vertices: one with two corners at one place (the cone's apex
        // at some counts, where its tip rim has no radius) is left out, and so is a vertex that
        // only such triangles use
        mesh.values.releaseLookUp();
        // The positions are distinct already, so the first function maps each number to itself;
        // the second keeps a triangle only if its three numbers differ. Corners 4, 4, 7 are left
        // out, 4, 5, 7 stay.
        keepFirstUsed(
            mesh, [](std::uint32_t position) { return position; },
            [](std::size_t, const std::uint32_t vertex[3]) { return threePoints(vertex); });
        // Reported to the caller: of 100 triangles with 96 kept, 4 were left out. If none is kept,
        // ModelPart writes a model without an object.
        weld.leftOut = mesh.triangles() - mesh.keptTriangles;
        description =
            "The triangles draw() emits, in order, in model space; each distinct position sent is one vertex, "
            "numbered in the order a triangle first uses it, and a triangle with two corners at one place is left "
            "out";
    }
    TextPart contentTypes("[Content_Types].xml", kContentTypes);
    TextPart relationships("_rels/.rels", kRelationships);
    ModelPart model(modelHead(placed.label(), description), mesh);
    // The package gets pointers to locals, which live until writePackage returns.
    return writePackage({&contentTypes, &relationships, &model}, out);
}
