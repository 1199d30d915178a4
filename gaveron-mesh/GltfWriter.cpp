/*
 * Writes a mesh as GLB in two passes over the source. tallyMesh first counts the triangles and
 * lines and takes their bounds, which fix the JSON and every length; VertexWriter then streams the
 * vertices into the binary chunk as the source sends them. The offsets stated in the JSON and the
 * bytes written must agree: triangles first, at 24 bytes a vertex, then lines at 12. The lengths
 * have gone out before the second pass, so that pass counts again and a difference is returned as
 * an error.
 */
#include "Formats.h"

#include <initializer_list>
#include <limits>
#include <string>

#include "FormatParts.h"

namespace {

constexpr std::uint32_t kMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr std::uint32_t kBinChunk = 0x004E4942;   // "BIN\0"
constexpr std::uint64_t kHeaderSize = 12;
constexpr std::uint64_t kChunkHeaderSize = 8;
constexpr std::uint64_t kVec3Size = 12;                      // three float32
constexpr std::uint64_t kSurfaceVertexSize = 2 * kVec3Size;  // position, normal
constexpr int kModeLines = 1;
constexpr int kModeTriangles = 4;

std::string number(std::uint64_t value) { return std::to_string(value); }

// A float as the shortest decimal of its double, which a JSON reader reads back to that float.
std::string vec3Text(const glm::vec3& v) {
    return "[" + roundTripText(v.x) + "," + roundTripText(v.y) + "," + roundTripText(v.z) + "]";
}

// byteOffset counts from the start of the buffer view, not of the buffer. bounds is null for
// normals, since glTF demands min and max only of POSITION accessors.
std::string accessor(int bufferView, std::uint64_t byteOffset, std::uint64_t count, const FloatBounds* bounds) {
    std::string text = "{\"bufferView\":" + std::to_string(bufferView) + ",\"byteOffset\":" + number(byteOffset) +
                       ",\"componentType\":5126,\"count\":" + number(count) + ",\"type\":\"VEC3\"";
    if (bounds) text += ",\"min\":" + vec3Text(bounds->min) + ",\"max\":" + vec3Text(bounds->max);
    return text + "}";
}

std::string bufferView(std::uint64_t byteOffset, std::uint64_t byteLength, std::uint64_t byteStride) {
    return "{\"buffer\":0,\"byteOffset\":" + number(byteOffset) + ",\"byteLength\":" + number(byteLength) +
           ",\"byteStride\":" + number(byteStride) + ",\"target\":34962}";
}

std::string material(const char* name, const char* colour) {
    return std::string("{\"name\":\"") + name + "\",\"pbrMetallicRoughness\":{\"baseColorFactor\":" + colour +
           ",\"metallicFactor\":0,\"roughnessFactor\":1}}";
}

// Starts with a comma, so json must already hold a member of the object being built.
void appendList(std::string& json, const char* key, const std::string& items) {
    json += ",\"";
    json += key;
    json += "\":[" + items + "]";
}

// Adds the comma only when both sides hold something, so a mesh of lines alone gets no leading
// comma, which JSON would refuse.
std::string joined(const std::string& a, const std::string& b) { return a.empty() ? b : b.empty() ? a : a + "," + b; }

// The JSON chunk for triangles and lines (either may be none), the lines' vertices after the
// triangles' in the one buffer.
std::string gltfJson(const MeshLabel& label, const MeshTally& tally) {
    // For 2 triangles and 3 lines: 2 * 3 * 24 = 144 surface bytes and 3 * 2 * 12 = 72 line bytes,
    // so the buffer is 216 bytes and the lines' view starts at 144.
    const std::uint64_t surfaceBytes = tally.triangles * 3 * kSurfaceVertexSize;
    const std::uint64_t lineBytes = tally.lines * 2 * kVec3Size;
    std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"gaveron-mesh\"},\"scene\":0";
    // glTF allows neither a buffer of zero bytes nor empty top-level arrays, so these are left out
    // altogether; writeGltf omits the binary chunk in the same case.
    if (surfaceBytes + lineBytes == 0) return json + ",\"scenes\":[{}]}";
    std::string primitives, accessors, views, materials;
    int nextAccessor = 0;
    int nextView = 0;
    if (tally.triangles > 0) {
        primitives = "{\"attributes\":{\"POSITION\":" + std::to_string(nextAccessor) +
                     ",\"NORMAL\":" + std::to_string(nextAccessor + 1) +
                     "},\"mode\":" + std::to_string(kModeTriangles) + ",\"material\":0}";
        // Both accessors read the same interleaved view: positions from byte 0, normals from byte
        // 12, each stepping by the view's stride of 24.
        accessors = accessor(nextView, 0, 3 * tally.triangles, &tally.trianglePositions) + "," +
                    accessor(nextView, kVec3Size, 3 * tally.triangles, nullptr);
        views = bufferView(0, surfaceBytes, kSurfaceVertexSize);
        materials = material("surface", "[0.5,0.5,0.5,1]");
        nextAccessor += 2;
        ++nextView;
    }
    if (tally.lines > 0) {
        // Lines take accessor 2, view 1 and material 1 after triangles, but index 0 of each when
        // there are no triangles, because the arrays then hold nothing else.
        const std::string materialIndex = std::to_string(tally.triangles > 0 ? 1 : 0);
        primitives = joined(primitives, "{\"attributes\":{\"POSITION\":" + std::to_string(nextAccessor) +
                                            "},\"mode\":" + std::to_string(kModeLines) +
                                            ",\"material\":" + materialIndex + "}");
        // Offset 0 here, because the view itself already starts past the surface bytes.
        accessors = joined(accessors, accessor(nextView, 0, 2 * tally.lines, &tally.linePositions));
        views = joined(views, bufferView(surfaceBytes, lineBytes, kVec3Size));
        materials = joined(materials, material("normal lines", "[1,0,0,1]"));
    }
    // The name goes into the JSON unescaped, so a kind's name must hold no quote, backslash or
    // control character.
    const std::string name = std::string(label.kind.name) + " " + std::to_string(label.segmentsX) + " " +
                             std::to_string(label.segmentsY);
    json += ",\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":0,\"name\":\"" + name + "\"}]";
    appendList(json, "meshes", "{\"name\":\"" + name + "\",\"primitives\":[" + primitives + "]}");
    appendList(json, "materials", materials);
    appendList(json, "accessors", accessors);
    appendList(json, "bufferViews", views);
    appendList(json, "buffers", "{\"byteLength\":" + number(surfaceBytes + lineBytes) + "}");
    return json + "}";
}

// Receives the second pass and lays out each vertex as gltfJson describes it, counting what
// arrives so that writeGltf can compare it with the tally.
class VertexWriter : public glrecorder::GeometrySink {
public:
    explicit VertexWriter(OutputBuffer& out) : m_out(out) {}

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        // Asks for the whole triangle's 72 bytes at once, fills them through the advancing pointer
        // and commits up to where it ends; the size asked for must cover everything put before the
        // commit.
        char* at = m_out.room(3 * kSurfaceVertexSize);
        for (const glrecorder::SentVertex* corner : {&a, &b, &c}) {
            at = putFloat3(at, corner->position);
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

// length is that of the chunk's data, without these 8 bytes. The narrowing cast relies on
// writeGltf having checked the total against 32 bits first.
void putChunkHeader(OutputBuffer& out, std::uint64_t length, std::uint32_t type) {
    char header[kChunkHeaderSize];
    putUint32(putUint32(header, static_cast<std::uint32_t>(length)), type);
    out.append(header, sizeof header);
}

}  // namespace

// The zero test comes after narrowing to float, so a normal too small for a float counts as zero
// too instead of being written as one. Any other normal is passed on as sent, without normalizing.
glm::vec3 gltfNormal(const glm::dvec3& n, const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
    const glm::vec3 sent(n);
    if (sent != glm::vec3(0.0f)) return sent;
    const glm::vec3 facet(facetNormal(a, b, c));
    return facet != glm::vec3(0.0f) ? facet : glm::vec3(0.0f, 0.0f, 1.0f);
}

std::string writeGltf(const MeshSource& source, bool withNormalLines, OutputBuffer& out) {
    const MeshTally tally = tallyMesh(source, withNormalLines);
    std::string json = gltfJson(source.label(), tally);
    // A size of 61 leaves remainder 1 and gets 3 spaces; at 64 the outer % 4 turns 4 into 0, so an
    // aligned text gets none. This must precede the total and the chunk header, which both state
    // the padded size.
    json.append((4 - json.size() % 4) % 4, ' ');  // chunks are 4-byte aligned; JSON pads with spaces
    // The same sum as in gltfJson; the two must change together, or the buffer's byteLength and
    // the chunk's length would disagree.
    const std::uint64_t binBytes = tally.triangles * 3 * kSurfaceVertexSize + tally.lines * 2 * kVec3Size;
    const std::uint64_t total = kHeaderSize + kChunkHeaderSize + json.size() +
                                (binBytes > 0 ? kChunkHeaderSize + binBytes : 0);
    // Summed in 64 bits and checked before the first append, so a mesh that is too large is
    // refused with nothing written.
    if (total > std::numeric_limits<std::uint32_t>::max()) return "more than the 4 GiB a GLB file can hold";

    char header[kHeaderSize];
    // The nested calls run from the inside out: magic, version, then the length of the whole file,
    // headers included.
    putUint32(putUint32(putUint32(header, kMagic), kVersion), static_cast<std::uint32_t>(total));
    out.append(header, sizeof header);
    putChunkHeader(out, json.size(), kJsonChunk);
    out.append(json.data(), json.size());
    if (binBytes == 0) return "";
    putChunkHeader(out, binBytes, kBinChunk);  // a multiple of 12 bytes: no padding
    VertexWriter vertices(out);
    // Triangles must be sent before lines, since the lines' view starts where the surface bytes
    // end.
    source.sendTriangles(vertices);
    if (withNormalLines) source.sendLines(vertices);
    // The lengths and bounds already written hold only if both passes sent the same counts. A
    // difference in triangles is reported ahead of one in lines.
    const std::string differ = passesDiffer("triangles", tally.triangles, vertices.triangles());
    return differ.empty() ? passesDiffer("lines", tally.lines, vertices.lines()) : differ;
}
