/*
 * Builds a GLB from a statement of what will follow, then the bytes themselves. writeGltf places
 * the source and picks a path: writePerCorner counts in one pass and streams in a second, while
 * writeShared fills a vertex table and writes from that. Both fill a GltfLayout, which putGlbHead
 * turns into the file header, the JSON and the binary chunk's header. As the JSON gives lengths,
 * counts and offsets before the data, the bytes written afterwards must match the layout in order
 * and number.
 */
#include "FormatWriters.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>

#include "FormatParts.h"
#include "SharedMesh.h"

namespace {

// The low byte is 0x67, 'g', so stored little-endian the letters stand in the file in reading
// order.
constexpr std::uint32_t kMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr std::uint32_t kBinChunk = 0x004E4942;   // "BIN\0"
// Three 32-bit words: magic, version and the length of the whole file.
constexpr std::uint64_t kHeaderSize = 12;
constexpr std::uint64_t kChunkHeaderSize = 8;
constexpr std::uint64_t kVec3Size = 12;                      // three float32
constexpr std::uint64_t kSurfaceVertexSize = 2 * kVec3Size;  // position, normal
constexpr std::uint64_t kIndexSize = 4;                      // UNSIGNED_INT
constexpr int kUnsignedInt = 5125;
constexpr int kElementArrayBuffer = 34963;  // the target of a buffer view of indices
constexpr int kModeLines = 1;
constexpr int kModeTriangles = 4;

std::string number(std::uint64_t value) { return std::to_string(value); }

// A float as the shortest decimal of its double, which a JSON reader reads back to that float.
std::string vec3Text(const glm::vec3& v) {
    return "[" + roundTripText(v.x) + "," + roundTripText(v.y) + "," + roundTripText(v.z) + "]";
}

// One entry of the accessors list, for vectors of three floats. byteOffset counts from the start
// of the buffer view, not of the buffer. Bounds are passed for positions, where glTF requires min
// and max, and nullptr for normals.
std::string accessor(int bufferView, std::uint64_t byteOffset, std::uint64_t count, const FloatBounds* bounds) {
    std::string text = "{\"bufferView\":" + std::to_string(bufferView) + ",\"byteOffset\":" + number(byteOffset) +
                       ",\"componentType\":5126,\"count\":" + number(count) + ",\"type\":\"VEC3\"";
    if (bounds) text += ",\"min\":" + vec3Text(bounds->min) + ",\"max\":" + vec3Text(bounds->max);
    return text + "}";
}

// A view of vertex data, its offset counted from the start of the binary chunk's data. gltfJson
// spells out the view of indices itself, since that has another target and no byteStride.
std::string bufferView(std::uint64_t byteOffset, std::uint64_t byteLength, std::uint64_t byteStride) {
    return "{\"buffer\":0,\"byteOffset\":" + number(byteOffset) + ",\"byteLength\":" + number(byteLength) +
           ",\"byteStride\":" + number(byteStride) + ",\"target\":34962}";
}

std::string material(const char* name, const char* colour) {
    return std::string("{\"name\":\"") + name + "\",\"pbrMetallicRoughness\":{\"baseColorFactor\":" + colour +
           ",\"metallicFactor\":0,\"roughnessFactor\":1}}";
}

// Begins with a comma, so the object must already have a member; items brings its own commas.
void appendList(std::string& json, const char* key, const std::string& items) {
    json += ",\"";
    json += key;
    json += "\":[" + items + "]";
}

// The comma goes in only between two non-empty lists, so lines without a surface do not start a
// list with one.
std::string joined(const std::string& a, const std::string& b) { return a.empty() ? b : b.empty() ? a : a + "," + b; }

// What the binary chunk holds, in order: the surface's vertices (position, and normal unless
// left out), its 32-bit indices when it has them, then the normal lines' ends.
struct GltfLayout {
    std::uint64_t surfaceVertices = 0;
    bool withNormals = true;
    std::uint64_t indices = 0;  // 0: not indexed
    FloatBounds surfaceBounds;
    std::uint64_t lineVertices = 0;
    FloatBounds lineBounds;

    std::uint64_t vertexSize() const { return withNormals ? kSurfaceVertexSize : kVec3Size; }
    std::uint64_t surfaceBytes() const { return surfaceVertices * vertexSize(); }
    std::uint64_t indexBytes() const { return indices * kIndexSize; }
    std::uint64_t lineBytes() const { return lineVertices * kVec3Size; }
    // One triangle with normals, no indices and one line come to 72 + 0 + 24 = 96 bytes.
    std::uint64_t binBytes() const { return surfaceBytes() + indexBytes() + lineBytes(); }
};

// The JSON chunk for the surface and the lines (either may be none), in the one buffer.
std::string gltfJson(const MeshLabel& label, const GltfLayout& layout) {
    std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"gaveron-mesh\"},\"scene\":0";
    // glTF allows neither empty lists nor a buffer of no bytes, so with nothing to hold the scene
    // stands alone.
    if (layout.binBytes() == 0) return json + ",\"scenes\":[{}]}";
    std::string primitives, accessors, views, materials;
    // The places the next accessor and view will take in their lists, so they must go up as the
    // surface's entries are appended. With normals, indices and lines, the accessors are 0
    // positions, 1 normals, 2 indices, 3 line ends, and the views 0 vertices, 1 indices, 2 line
    // ends.
    int nextAccessor = 0;
    int nextView = 0;
    if (layout.surfaceVertices > 0) {
        primitives = "{\"attributes\":{\"POSITION\":" + std::to_string(nextAccessor);
        accessors = accessor(nextView, 0, layout.surfaceVertices, &layout.surfaceBounds);
        ++nextAccessor;
        if (layout.withNormals) {
            primitives += ",\"NORMAL\":" + std::to_string(nextAccessor);
            // The normals read the same view as the positions, starting 12 bytes into each 24-byte
            // vertex.
            accessors += "," + accessor(nextView, kVec3Size, layout.surfaceVertices, nullptr);
            ++nextAccessor;
        }
        primitives += "}";
        views = bufferView(0, layout.surfaceBytes(), layout.vertexSize());
        ++nextView;
        if (layout.indices > 0) {
            primitives += ",\"indices\":" + std::to_string(nextAccessor);
            accessors += ",{\"bufferView\":" + std::to_string(nextView) +
                         ",\"byteOffset\":0,\"componentType\":" + std::to_string(kUnsignedInt) +
                         ",\"count\":" + number(layout.indices) + ",\"type\":\"SCALAR\"}";
            views += ",{\"buffer\":0,\"byteOffset\":" + number(layout.surfaceBytes()) +
                     ",\"byteLength\":" + number(layout.indexBytes()) +
                     ",\"target\":" + std::to_string(kElementArrayBuffer) + "}";
            ++nextAccessor;
            ++nextView;
        }
        primitives += ",\"mode\":" + std::to_string(kModeTriangles) + ",\"material\":0}";
        materials = material("surface", "[0.5,0.5,0.5,1]");
    }
    if (layout.lineVertices > 0) {
        // The surface's material is entry 0 when there is a surface; without one the lines'
        // material comes first.
        const std::string materialIndex = std::to_string(layout.surfaceVertices > 0 ? 1 : 0);
        primitives = joined(primitives, "{\"attributes\":{\"POSITION\":" + std::to_string(nextAccessor) +
                                            "},\"mode\":" + std::to_string(kModeLines) +
                                            ",\"material\":" + materialIndex + "}");
        accessors = joined(accessors, accessor(nextView, 0, layout.lineVertices, &layout.lineBounds));
        views = joined(views, bufferView(layout.surfaceBytes() + layout.indexBytes(), layout.lineBytes(), kVec3Size));
        materials = joined(materials, material("normal lines", "[1,0,0,1]"));
    }
    const std::string name = std::string(label.kind.name) + " " + std::to_string(label.segmentsX) + " " +
                             std::to_string(label.segmentsY);
    json += ",\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":0,\"name\":\"" + name + "\"}]";
    appendList(json, "meshes", "{\"name\":\"" + name + "\",\"primitives\":[" + primitives + "]}");
    appendList(json, "materials", materials);
    appendList(json, "accessors", accessors);
    appendList(json, "bufferViews", views);
    appendList(json, "buffers", "{\"byteLength\":" + number(layout.binBytes()) + "}");
    return json + "}";
}

// Puts what the source sends straight into the output, counting as it goes so that the caller can
// compare with the counting pass. The order of the parts is the caller's: triangles must be sent
// before lines, as the layout has them. It holds a reference, so the buffer must outlive it.
class VertexWriter : public glrecorder::GeometrySink {
public:
    explicit VertexWriter(OutputBuffer& out) : m_out(out) {}

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        char* at = m_out.room(3 * kSurfaceVertexSize);
        for (const glrecorder::SentVertex* corner : {&a, &b, &c}) {
            at = putFloat3(at, corner->position);
            // One corner needs the whole triangle, since a zero normal is replaced from the facet.
            at = putFloat3(at, gltfNormal(corner->normal, a.position, b.position, c.position));
        }
        m_out.commit(at);
        ++m_triangles;
    }

    void line(const glrecorder::SentVertex& from, const glrecorder::SentVertex& to) override {
        char* at = m_out.room(2 * kVec3Size);
        at = putFloat3(at, from.position);
        m_out.commit(putFloat3(at, to.position));
        ++m_lines;
    }

    std::uint64_t triangles() const { return m_triangles; }
    std::uint64_t lines() const { return m_lines; }

private:
    OutputBuffer& m_out;
    std::uint64_t m_triangles = 0;
    std::uint64_t m_lines = 0;
};

// length is cut to 32 bits, so it must first have passed putGlbHead's size test.
void putChunkHeader(OutputBuffer& out, std::uint64_t length, std::uint32_t type) {
    char header[kChunkHeaderSize];
    putUint32(putUint32(header, static_cast<std::uint32_t>(length)), type);
    out.append(header, sizeof header);
}

// The GLB header and the JSON chunk, and the binary chunk's header when it has bytes: "" or why
// the file cannot be written.
std::string putGlbHead(OutputBuffer& out, const MeshLabel& label, const GltfLayout& layout) {
    std::string json = gltfJson(label, layout);
    // A JSON of 101 bytes gets (4 - 1) % 4 = 3 spaces and becomes 104; the outer remainder turns 4
    // into 0 when the size is already a multiple of 4.
    json.append((4 - json.size() % 4) % 4, ' ');  // chunks are 4-byte aligned; JSON pads with spaces
    const std::uint64_t binBytes = layout.binBytes();
    const std::uint64_t total = kHeaderSize + kChunkHeaderSize + json.size() +
                                (binBytes > 0 ? kChunkHeaderSize + binBytes : 0);
    // Tested before the first byte goes out, so a refusal adds nothing to out. It also keeps the
    // narrowing to 32 bits below lossless, for the total and for both chunk lengths, which are
    // parts of it.
    if (total > std::numeric_limits<std::uint32_t>::max()) return "more than the 4 GiB a GLB file can hold";

    char header[kHeaderSize];
    putUint32(putUint32(putUint32(header, kMagic), kVersion), static_cast<std::uint32_t>(total));
    out.append(header, sizeof header);
    putChunkHeader(out, json.size(), kJsonChunk);
    out.append(json.data(), json.size());
    if (binBytes > 0) putChunkHeader(out, binBytes, kBinChunk);  // a multiple of 4 bytes: no padding
    return "";
}

// Writes the kept triangles' indices in order. They must come to the 3 * keptTriangles that the
// layout stated, so a dropped triangle is passed over whole.
template <typename Value>
void putIndices(OutputBuffer& out, const SharedMesh<Value>& mesh) {
    // A multiple of 3, so a batch ends between triangles; it also holds the room asked for at a
    // time to 12288 * 4 = 49152 bytes.
    constexpr std::size_t kCornersAtOnce = 3 * 4096;
    for (std::size_t first = 0; first < mesh.vertexOf.size();) {
        const std::size_t end = std::min(mesh.vertexOf.size(), first + kCornersAtOnce);
        char* at = out.room(kCornersAtOnce * kIndexSize);
        for (; first < end; first += 3) {
            // The mark is looked for at the first corner alone, which stands for the triangle.
            if (mesh.vertexOf[first] == SharedMesh<Value>::kDropped) continue;
            for (std::size_t corner = first; corner < first + 3; ++corner) at = putUint32(at, mesh.vertexOf[corner]);
        }
        out.commit(at);
    }
}

// The normal lines after the surface, when asked for: "" or how the passes differed.
std::string putLines(OutputBuffer& out, const MeshSource& source, const GltfLayout& layout) {
    if (layout.lineVertices == 0) return "";
    VertexWriter ends(out);
    source.sendLines(ends);
    // The layout counts line ends, two a line, while the writer counts lines.
    return sentOtherThan("lines", layout.lineVertices / 2, ends.lines());
}

}  // namespace

glm::vec3 gltfNormalForZero(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
    const glm::vec3 facet(facetNormal(a, b, c));
    return facet != glm::vec3(0.0f) ? facet : glm::vec3(0.0f, 0.0f, 1.0f);
}

namespace {

// "" when a pass sent the triangles and lines its source knows it sends (or nothing is known),
// else what differed.
std::string sentOtherThanKnown(const MeshSource& source, bool withNormalLines, const MeshTally& sent) {
    const std::optional<MeshCounts> known = source.knownCounts();
    if (!known) return "";
    const std::string differ = sentOtherThan("triangles", known->triangles, sent.triangles);
    // A difference in triangles is reported first; lines are compared only when they were asked
    // for.
    return differ.empty() && withNormalLines ? sentOtherThan("lines", known->lines, sent.lines) : differ;
}

// The counts and bounds come from a pass of their own, before the JSON that states them.
std::string writePerCorner(const MeshSource& source, bool withNormalLines, OutputBuffer& out) {
    const MeshTally tally = tallyMesh(source, withNormalLines);
    // Checked before anything is written, so a wrong count does not leave a head that misstates
    // the data.
    std::string differ = sentOtherThanKnown(source, withNormalLines, tally);
    if (!differ.empty()) return differ;
    GltfLayout layout;
    layout.surfaceVertices = 3 * tally.triangles;
    layout.surfaceBounds = tally.trianglePositions;
    layout.lineVertices = 2 * tally.lines;
    layout.lineBounds = tally.linePositions;
    std::string refused = putGlbHead(out, source.label(), layout);
    // With no bytes to follow, the head is the whole file.
    if (!refused.empty() || layout.binBytes() == 0) return refused;
    VertexWriter vertices(out);
    source.sendTriangles(vertices);
    if (withNormalLines) source.sendLines(vertices);
    // The bytes are already out by now, so a difference here means the head states other counts
    // than the data has.
    differ = sentOtherThan("triangles", tally.triangles, vertices.triangles());
    return differ.empty() ? sentOtherThan("lines", tally.lines, vertices.lines()) : differ;
}

std::string writeShared(const PlacedSource& source, bool withNormalLines, const VertexSharing& sharing,
                        OutputBuffer& out, WeldOutcome& weld) {
    GltfLayout layout;
    if (withNormalLines) {
        const MeshTally lines = tallyLines(source);
        layout.lineVertices = 2 * lines.lines;
        layout.lineBounds = lines.linePositions;
    }
    if (sharing.kind == VertexSharing::Kind::Indexed) {
        // The zero normal is replaced before vertices are compared, so a cone's apex becomes as
        // many vertices as its facets have distinct normals. Positions are rounded to float first
        // too, so corners that differ only in double precision can share a vertex.
        const SharedMesh<FloatVertex> mesh = indexedMesh<FloatVertex>(
            source, Sameness::Bits,
            [](const glrecorder::SentVertex& corner, const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
               const glrecorder::SentVertex& c) {
                return FloatVertex{glm::vec3(corner.position),
                                   gltfNormal(corner.normal, a.position, b.position, c.position)};
            });
        layout.surfaceVertices = mesh.vertices();
        layout.indices = 3 * mesh.keptTriangles;
        // Taken from the table's floats, the values written below, so the stated bounds match the
        // data.
        for (std::size_t n = 0; n < mesh.vertices(); ++n) layout.surfaceBounds.include(mesh.vertex(n).position);
        std::string refused = putGlbHead(out, source.label(), layout);
        if (!refused.empty()) return refused;
        for (std::size_t n = 0; n < mesh.vertices(); ++n) {
            char* at = out.room(kSurfaceVertexSize);
            out.commit(putFloat3(putFloat3(at, mesh.vertex(n).position), mesh.vertex(n).normal));
        }
        putIndices(out, mesh);
    } else {
        const SharedMesh<glm::dvec3> mesh = weldedMesh(source, sharing.tolerance, weld);
        // Returns before the head, so nothing is written.
        if (!weld.leftNothing.empty()) return weld.leftNothing;
        layout.surfaceVertices = mesh.vertices();
        // Must be set before putGlbHead: it leaves out the NORMAL accessor and makes the stride
        // 12, which is what the loop below writes.
        layout.withNormals = false;
        layout.indices = 3 * mesh.keptTriangles;
        // Rounded to float first, as a rounded coordinate may lie slightly outside bounds taken in
        // double.
        for (std::size_t n = 0; n < mesh.vertices(); ++n) layout.surfaceBounds.include(glm::vec3(mesh.vertex(n)));
        std::string refused = putGlbHead(out, source.label(), layout);
        if (!refused.empty()) return refused;
        for (std::size_t n = 0; n < mesh.vertices(); ++n) {
            char* at = out.room(kVec3Size);
            out.commit(putFloat3(at, mesh.vertex(n)));
        }
        putIndices(out, mesh);
    }
    return putLines(out, source, layout);
}

}  // namespace

std::string writeGltf(const MeshSource& source, const ExportOptions& options, OutputBuffer& out, WeldOutcome& weld) {
    // Both paths read through this wrapper, so bounds and vertices come from the same placed
    // coordinates.
    const PlacedSource placed(source, options.placement);
    if (options.sharing.kind == VertexSharing::Kind::PerCorner) return writePerCorner(placed, options.normalLines, out);
    return writeShared(placed, options.normalLines, options.sharing, out, weld);
}
