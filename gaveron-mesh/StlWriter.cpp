/*
 * Writes the mesh in two passes, because the triangle count stands ahead of the facets: countMesh
 * finds it, then FacetWriter turns each triangle of the second pass into one fixed-size record.
 */
#include "Formats.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "FormatParts.h"

namespace {

constexpr std::size_t kHeaderSize = 80;
constexpr std::size_t kFacetSize = 50;  // normal and three corners, 12 floats, and a 16-bit attribute

class FacetWriter : public glrecorder::GeometrySink {
public:
    explicit FacetWriter(OutputBuffer& out) : m_out(out) {}

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        // Each put returns the place after its bytes: four vectors of 12 make 48, and the
        // attribute brings it to the 50 reserved.
        char* at = m_out.room(kFacetSize);
        at = putFloat3(at, facetNormal(a.position, b.position, c.position));
        at = putFloat3(at, a.position);
        at = putFloat3(at, b.position);
        at = putFloat3(at, c.position);
        m_out.commit(putUint16(at, 0));  // the attribute word stays zero
        ++m_written;
    }

    std::uint64_t written() const { return m_written; }

private:
    OutputBuffer& m_out;
    std::uint64_t m_written = 0;
};

}  // namespace

std::string writeStl(const MeshSource& source, OutputBuffer& out) {
    const std::uint64_t triangles = countMesh(source, false).triangles;
    // Checked before anything is appended, so a refused mesh leaves out untouched.
    if (triangles > std::numeric_limits<std::uint32_t>::max()) return "more triangles than binary STL can count";
    // must not begin with "solid", which readers take for the text form
    char header[kHeaderSize + 4] = {};
    const char title[] = "gaveron-mesh binary STL";
    std::memcpy(header, title, sizeof title - 1);
    // The count fills bytes 80 to 83, straight after the zero-padded title.
    putUint32(header + kHeaderSize, static_cast<std::uint32_t>(triangles));
    out.append(header, sizeof header);
    FacetWriter facets(out);
    source.sendTriangles(facets);
    return passesDiffer("triangles", triangles, facets.written());
}
