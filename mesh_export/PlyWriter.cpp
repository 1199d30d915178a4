/*
 * Writes a mesh as binary PLY: a text header, then the vertices, then the faces. The header states
 * both counts ahead of the data, so each way of sharing vertices must know them before its first
 * byte: the per-corner way asks for or counts the triangles, while the indexed and welded ways
 * build the whole mesh in memory first. Faces refer to vertices by their place in the file,
 * counted from 0.
 */
#include "FormatWriters.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

#include "FormatParts.h"
#include "SharedMesh.h"

namespace {

constexpr std::size_t kVertexSize = 6 * 4;    // x y z nx ny nz, float each
constexpr std::size_t kFaceSize = 1 + 3 * 4;  // the corner count as uchar, three uint indices
// A batch of faces takes 4096 * 13 = 53248 bytes, well within the 262144 that OutputBuffer::room
// can give at once.
constexpr std::size_t kFacesAtOnce = 4096;

constexpr std::size_t kPointSize = 3 * 4;  // x y z, float each

// The header, its comment line saying what the vertices are.
std::string plyHeader(const MeshLabel& label, const std::string& comment, std::uint64_t vertices, bool withNormals,
                      std::uint64_t faces) {
    return "ply\n"
           "format binary_little_endian 1.0\n"
           "comment gaveron-mesh ply " +
           std::string(label.kind.name) + " " + std::to_string(label.segmentsX) + " " +
           std::to_string(label.segmentsY) + "\ncomment " + comment + "\nelement vertex " + std::to_string(vertices) +
           "\n"
           "property float x\n"
           "property float y\n"
           "property float z\n" +
           (withNormals ? "property float nx\n"
                          "property float ny\n"
                          "property float nz\n"
                        : "") +
           "element face " + std::to_string(faces) +
           "\n"
           "property list uchar uint vertex_indices\n"
           "end_header\n";
}

// Writes corners as they are sent, with no table, and counts the triangles so that the total can
// be held against the header's.
class VertexWriter : public glrecorder::GeometrySink {
public:
    explicit VertexWriter(OutputBuffer& out) : m_out(out) {}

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

// Each corner has a vertex of its own, so the indices run 0, 1, 2, and on. They stay within 32
// bits because writePerCorner turns away larger meshes beforehand.
void putFaces(OutputBuffer& out, std::uint32_t triangles) {
    std::uint32_t vertex = 0;
    for (std::uint32_t done = 0; done < triangles;) {
        // The last batch takes what is left: 5000 triangles go as 4096 and then 904.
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

// The kept triangles' faces over the vertices written for their corners.
template <typename Value>
void putSharedFaces(OutputBuffer& out, const SharedMesh<Value>& mesh) {
    for (std::size_t first = 0; first < mesh.vertexOf.size();) {
        const std::size_t end = std::min(mesh.vertexOf.size(), first + 3 * kFacesAtOnce);
        // Room for a full batch, though dropped triangles or the end of the mesh may leave part of
        // it unused; commit counts only what was written.
        char* at = out.room(kFacesAtOnce * kFaceSize);
        for (; first < end; first += 3) {
            // The first corner's entry tells for the whole triangle. The header gives
            // keptTriangles, so a dropped one must not leave a face here.
            if (mesh.vertexOf[first] == SharedMesh<Value>::kDropped) continue;
            *at++ = 3;
            for (std::size_t corner = first; corner < first + 3; ++corner) at = putUint32(at, mesh.vertexOf[corner]);
        }
        out.commit(at);
    }
}

void putIndexed(OutputBuffer& out, const MeshSource& source) {
    const SharedMesh<FloatVertex> mesh = indexedMesh<FloatVertex>(
        source, Sameness::Bits,
        [](const glrecorder::SentVertex& corner, const glrecorder::SentVertex&, const glrecorder::SentVertex&,
           const glrecorder::SentVertex&) {
            // Narrowed to float before the comparison, so corners that differ only beyond float
            // precision become one vertex: x = 0.1 and x = 0.1 + 1e-12 are stored alike.
            return FloatVertex{glm::vec3(corner.position), glm::vec3(corner.normal)};
        });
    const std::string header = plyHeader(source.label(),
                                         "the triangles draw() emits, in order, in model space; each distinct position "
                                         "and normal as stored is one vertex, numbered in the order first sent",
                                         mesh.vertices(), true, mesh.keptTriangles);
    out.append(header.data(), header.size());
    for (std::size_t n = 0; n < mesh.vertices(); ++n) {
        const FloatVertex& vertex = mesh.vertex(n);
        char* at = out.room(kVertexSize);
        out.commit(putFloat3(putFloat3(at, vertex.position), vertex.normal));
    }
    putSharedFaces(out, mesh);
}

std::string putWelded(OutputBuffer& out, const PlacedSource& source, double tolerance, WeldOutcome& weld) {
    const SharedMesh<glm::dvec3> mesh = weldedMesh(source, tolerance, weld);
    // Returned ahead of the header, so a weld that leaves nothing puts no bytes into the buffer.
    if (!weld.leftNothing.empty()) return weld.leftNothing;
    const std::string header = plyHeader(source.label(),
                                         "the triangles draw() emits, in order, in model space, positions within " +
                                             roundTripText(tolerance) +
                                             " welded: each vertex a point, the first position sent of those joined, "
                                             "and without the triangles whose corners the weld joined",
                                         mesh.vertices(), false, mesh.keptTriangles);
    out.append(header.data(), header.size());
    for (std::size_t n = 0; n < mesh.vertices(); ++n) {
        char* at = out.room(kPointSize);
        // The weld worked on doubles; a point is narrowed to float only here, so two points kept
        // apart may still be stored with equal coordinates.
        out.commit(putFloat3(at, mesh.vertex(n)));
    }
    putSharedFaces(out, mesh);
    return "";
}

std::string writePerCorner(const MeshSource& source, OutputBuffer& out) {
    const std::uint64_t triangles = statedCounts(source, false).triangles;
    // The limit is 4294967295 / 3 = 1431655765 triangles, whose last vertex has index 4294967294.
    // Tested before the header is put, and it makes the narrowing cast for putFaces lossless.
    if (triangles > std::numeric_limits<std::uint32_t>::max() / 3)  // three vertices each
        return "more vertices than PLY's 32-bit indices number";
    const std::string header = plyHeader(
        source.label(), "the triangles draw() emits, in order, in model space; each corner sent is one vertex",
        3 * triangles, true, triangles);
    out.append(header.data(), header.size());
    VertexWriter vertices(out);
    source.sendTriangles(vertices);
    putFaces(out, static_cast<std::uint32_t>(triangles));
    // The header's count is already on its way by the time the pass ends, so a source that sent
    // another number can only be reported.
    return sentOtherThan("triangles", triangles, vertices.triangles());
}

}  // namespace

// Returns "" or the reason the mesh could not be written as stated; write errors stay in the
// buffer for the caller's flush to tell. Only the welded way takes the tolerance and the weld
// outcome.
std::string writePly(const MeshSource& source, const ExportOptions& options, OutputBuffer& out, WeldOutcome& weld) {
    const PlacedSource placed(source, options.placement);
    switch (options.sharing.kind) {
        case VertexSharing::Kind::PerCorner:
            return writePerCorner(placed, out);
        case VertexSharing::Kind::Indexed:
            putIndexed(out, placed);
            return "";
        case VertexSharing::Kind::Welded:
            return putWelded(out, placed, options.sharing.tolerance, weld);
    }
    return "";
}
