/*
 * Writes a mesh as binary STL: an 80-byte header, a 32-bit triangle count, then 50 bytes for each
 * facet. The count stands ahead of the facets, so both ways of writing need it before the first
 * facet goes out. writePerCorner takes it from statedCounts and streams the triangles through
 * FacetWriter as they are sent, while writeWelded builds the whole mesh first and counts what the
 * weld kept. Twelve triangles make 80 + 4 + 12 * 50 = 684 bytes.
 */
#include "FormatWriters.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "FormatParts.h"
#include "SharedMesh.h"

namespace {

constexpr std::size_t kHeaderSize = 80;
constexpr std::size_t kFacetSize = 50;  // normal and three corners, 12 floats, and a 16-bit attribute
constexpr std::uint64_t kMostTriangles = std::numeric_limits<std::uint32_t>::max();
const char* const kTooMany = "more triangles than binary STL can count";

// The normal follows from the order of the corners, so swapping two of them turns the facet over.
// Twelve 4-byte floats and the 2-byte word fill exactly the 50 bytes asked of room().
void putFacet(OutputBuffer& out, const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
    char* at = out.room(kFacetSize);
    at = putFloat3(at, facetNormal(a, b, c));
    at = putFloat3(at, a);
    at = putFloat3(at, b);
    at = putFloat3(at, c);
    out.commit(putUint16(at, 0));  // the attribute word stays zero
}

// The 80-byte header and the triangle count.
void putHead(OutputBuffer& out, std::uint32_t triangles) {
    // must not begin with "solid", which readers take for the text form
    char header[kHeaderSize + 4] = {};
    const char title[] = "gaveron-mesh binary STL";
    // Copies the 23 characters without their terminator; the rest of the header stays zero from
    // its initializer.
    std::memcpy(header, title, sizeof title - 1);
    putUint32(header + kHeaderSize, triangles);
    out.append(header, sizeof header);
}

class FacetWriter : public glrecorder::GeometrySink {
public:
    explicit FacetWriter(OutputBuffer& out) : m_out(out) {}

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        putFacet(m_out, a.position, b.position, c.position);
        ++m_written;
    }

    std::uint64_t written() const { return m_written; }

private:
    OutputBuffer& m_out;
    std::uint64_t m_written = 0;
};

std::string writePerCorner(const MeshSource& source, OutputBuffer& out) {
    const std::uint64_t triangles = statedCounts(source, false).triangles;
    // Tested in 64 bits before the cast, which would otherwise wrap 4294967296 triangles to a
    // count of 0.
    if (triangles > kMostTriangles) return kTooMany;
    putHead(out, static_cast<std::uint32_t>(triangles));
    FacetWriter facets(out);
    source.sendTriangles(facets);
    // The head already carries the stated count, so it is compared with the facets that really
    // came; this can only be known once they are written.
    return sentOtherThan("triangles", triangles, facets.written());
}

std::string writeWelded(const PlacedSource& source, double tolerance, OutputBuffer& out, WeldOutcome& weld) {
    const SharedMesh<glm::dvec3> mesh = weldedMesh(source, tolerance, weld);
    if (!weld.leftNothing.empty()) return weld.leftNothing;
    if (mesh.keptTriangles > kMostTriangles) return kTooMany;
    putHead(out, static_cast<std::uint32_t>(mesh.keptTriangles));
    for (std::size_t first = 0; first < mesh.vertexOf.size(); first += 3) {
        // A dropped triangle is marked at its first corner. The facets that pass this test have to
        // number keptTriangles, the count already in the head.
        if (mesh.vertexOf[first] == SharedMesh<glm::dvec3>::kDropped) continue;
        putFacet(out, mesh.vertex(mesh.vertexOf[first]), mesh.vertex(mesh.vertexOf[first + 1]),
                 mesh.vertex(mesh.vertexOf[first + 2]));
    }
    return "";
}

}  // namespace

// STL has no indices: Indexed writes as PerCorner.
std::string writeStl(const MeshSource& source, const ExportOptions& options, OutputBuffer& out, WeldOutcome& weld) {
    const PlacedSource placed(source, options.placement);
    if (options.sharing.kind != VertexSharing::Kind::Welded) return writePerCorner(placed, out);
    return writeWelded(placed, options.sharing.tolerance, out, weld);
}
