/*
 * Writes a mesh as a binary PLY in one forward run over the output buffer. A counting pass gives
 * the triangle count, which fixes both element counts in the header. A second pass then drives the
 * vertex sink, and the face records are generated from the count alone. The order of these steps
 * is the file's layout, so they cannot be swapped.
 */
#include "Formats.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

#include "FormatParts.h"

namespace {

constexpr std::size_t kVertexSize = 6 * 4;    // x y z nx ny nz, float each
constexpr std::size_t kFaceSize = 1 + 3 * 4;  // the corner count as uchar, three uint indices
constexpr std::size_t kFacesAtOnce = 4096;

std::string plyHeader(const MeshLabel& label, std::uint64_t triangles) {
    return "ply\n"
           "format binary_little_endian 1.0\n"
           "comment gaveron-mesh ply " +
           std::string(label.kind.name) + " " + std::to_string(label.segmentsX) + " " +
           std::to_string(label.segmentsY) +
           "\n"
           "comment the triangles draw() emits, in order, in model space; each corner sent is one vertex\n"
           "element vertex " +
           std::to_string(3 * triangles) +
           "\n"
           "property float x\n"
           "property float y\n"
           "property float z\n"
           "property float nx\n"
           "property float ny\n"
           "property float nz\n"
           "element face " +
           std::to_string(triangles) +
           "\n"
           "property list uchar uint vertex_indices\n"
           "end_header\n";
}

class VertexWriter : public glrecorder::GeometrySink {
public:
    explicit VertexWriter(OutputBuffer& out) : m_out(out) {}

    // Reserves 72 bytes, three corners of 24, fills them and commits the end reached. The field
    // order must match the property lines in the header.
    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        char* at = m_out.room(3 * kVertexSize);
        for (const glrecorder::SentVertex* corner : {&a, &b, &c})
            at = putFloat3(putFloat3(at, corner->position), corner->normal);
        m_out.commit(at);
        ++m_triangles;
    }

    std::uint64_t triangles() const { return m_triangles; }

private:
    OutputBuffer& m_out;
    std::uint64_t m_triangles = 0;
};

// Numbers vertices straight through, so face 2 gets 6, 7, 8. Works in batches to bound each
// reservation: 5000 triangles go as 4096, then 904.
void putFaces(OutputBuffer& out, std::uint32_t triangles) {
    std::uint32_t vertex = 0;
    for (std::uint32_t done = 0; done < triangles;) {
        const std::uint32_t now = triangles - done < kFacesAtOnce ? triangles - done : kFacesAtOnce;
        char* at = out.room(now * kFaceSize);
        for (std::uint32_t k = 0; k < now; ++k) {
            *at++ = 3;
            for (int corner = 0; corner < 3; ++corner) at = putUint32(at, vertex++);
        }
        out.commit(at);
        done += now;
    }
}

}  // namespace

std::string writePly(const MeshSource& source, OutputBuffer& out) {
    const std::uint64_t triangles = countMesh(source, false).triangles;
    // At most 1431655765 triangles pass, giving exactly 4294967295 vertices; this also makes the
    // narrowing cast for putFaces lossless.
    if (3 * triangles > std::numeric_limits<std::uint32_t>::max())
        return "more vertices than PLY's 32-bit indices number";
    const std::string header = plyHeader(source.label(), triangles);
    out.append(header.data(), header.size());
    VertexWriter vertices(out);
    source.sendTriangles(vertices);
    putFaces(out, static_cast<std::uint32_t>(triangles));
    // The header's counts have already gone into the buffer, so a mismatch can only be reported
    // here.
    return passesDiffer("triangles", triangles, vertices.triangles());
}
