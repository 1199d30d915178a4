#pragma once
// Small readers of the files gaveron-mesh writes, written from the formats alone and not from the
// writers: an OBJ's v, vn and f lines (faces with or without normals), a binary little-endian
// PLY's header, vertices and faces, a GLB's chunks with a JSON reader that knows objects, arrays,
// strings and numbers. Each gives the file's vertices and its triangles as indices into them, so
// a test can expand the indices or count the edges.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace testsupport {

// ----- OBJ --------------------------------------------------------------------------------------

struct ObjMesh {
    std::vector<glm::dvec3> positions;        // the v lines, in order (those of every object)
    std::vector<glm::dvec3> normals;          // the vn lines
    std::vector<std::uint64_t> cornerVertex;  // three a face: 0-based index into positions
    std::vector<std::uint64_t> cornerNormal;  // likewise into normals, when the faces name them
    std::vector<std::uint64_t> lineEnds;      // two an l line: 0-based index into positions
    bool facesWithNormals = true;             // "f p//n p//n p//n" (or no face), not "f p p p"
    // every face "f p//n p//n p//n", or every one "f p p p", with indices in range
    bool wellFormed = true;
};

inline ObjMesh readObj(const std::string& text) {
    ObjMesh mesh;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const char* at = line.c_str();
        char* end = nullptr;
        if (line.rfind("v ", 0) == 0 || line.rfind("vn ", 0) == 0) {
            glm::dvec3 value;
            at += line[1] == 'n' ? 3 : 2;
            for (int axis = 0; axis < 3; ++axis) {
                value[axis] = std::strtod(at, &end);
                at = end;
            }
            (line[1] == 'n' ? mesh.normals : mesh.positions).push_back(value);
        } else if (line.rfind("f ", 0) == 0) {
            at += 2;
            for (int k = 0; k < 3; ++k) {
                const unsigned long long position = std::strtoull(at, &end, 10);
                const bool withNormal = std::strncmp(end, "//", 2) == 0;
                if (mesh.cornerVertex.empty()) mesh.facesWithNormals = withNormal;
                mesh.wellFormed = mesh.wellFormed && withNormal == mesh.facesWithNormals && position >= 1;
                mesh.cornerVertex.push_back(position - 1);
                at = end;
                if (!withNormal) continue;
                const unsigned long long normal = std::strtoull(end + 2, &end, 10);
                at = end;
                mesh.wellFormed = mesh.wellFormed && normal >= 1;
                mesh.cornerNormal.push_back(normal - 1);
            }
            mesh.wellFormed = mesh.wellFormed && *at == '\0';
        } else if (line.rfind("l ", 0) == 0) {
            at += 2;
            for (int k = 0; k < 2; ++k) {
                mesh.lineEnds.push_back(std::strtoull(at, &end, 10) - 1);
                at = end;
            }
        }
    }
    for (std::uint64_t v : mesh.cornerVertex) mesh.wellFormed = mesh.wellFormed && v < mesh.positions.size();
    for (std::uint64_t n : mesh.cornerNormal) mesh.wellFormed = mesh.wellFormed && n < mesh.normals.size();
    return mesh;
}

// ----- little-endian fields -----------------------------------------------------------------------

inline std::uint32_t wordAt(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

inline float floatAt(const std::string& bytes, std::size_t at) {
    const std::uint32_t bits = wordAt(bytes, at);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// ----- PLY --------------------------------------------------------------------------------------

struct PlyMesh {
    std::vector<std::string> vertexProperties;  // "x", "y", ... as the header names them
    std::vector<std::vector<float>> vertices;   // each vertex's properties, in order
    std::vector<std::uint64_t> cornerVertex;    // three a face
    bool wellFormed = false;                    // header, sizes and indices as the format has them
};

inline PlyMesh readPly(const std::string& bytes) {
    PlyMesh mesh;
    const std::size_t headerEnd = bytes.find("end_header\n");
    if (bytes.rfind("ply\nformat binary_little_endian 1.0\n", 0) != 0 || headerEnd == std::string::npos) return mesh;
    std::istringstream header(bytes.substr(0, headerEnd));
    std::string line;
    std::uint64_t vertexCount = 0, faceCount = 0;
    bool faceListRight = false;
    while (std::getline(header, line)) {
        std::istringstream words(line);
        std::string word, kind, name;
        words >> word;
        if (word == "element") {
            words >> kind;
            (kind == "vertex" ? vertexCount : faceCount) = std::stoull(line.substr(line.rfind(' ') + 1));
        } else if (word == "property") {
            words >> kind >> name;
            if (kind == "float") mesh.vertexProperties.push_back(name);
            if (kind == "list") faceListRight = line == "property list uchar uint vertex_indices";
        }
    }
    std::size_t at = headerEnd + std::strlen("end_header\n");
    const std::size_t properties = mesh.vertexProperties.size();
    if (!faceListRight || bytes.size() != at + vertexCount * properties * 4 + faceCount * 13) return mesh;
    for (std::uint64_t v = 0; v < vertexCount; ++v) {
        std::vector<float> vertex;
        for (std::size_t p = 0; p < properties; ++p, at += 4) vertex.push_back(floatAt(bytes, at));
        mesh.vertices.push_back(vertex);
    }
    mesh.wellFormed = true;
    for (std::uint64_t f = 0; f < faceCount; ++f, at += 13) {
        mesh.wellFormed = mesh.wellFormed && bytes[at] == 3;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t index = wordAt(bytes, at + 1 + 4 * k);
            mesh.wellFormed = mesh.wellFormed && index < vertexCount;
            mesh.cornerVertex.push_back(index);
        }
    }
    return mesh;
}

// ----- JSON, as much as a glTF file's chunk needs -----------------------------------------------

struct Json {
    enum class Kind { Null, Number, String, Array, Object } kind = Kind::Null;
    double number = 0.0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    bool has(const std::string& key) const { return members.count(key) > 0; }
    const Json& operator[](const std::string& key) const {
        static const Json none;
        const auto found = members.find(key);
        return found == members.end() ? none : found->second;
    }
    const Json& operator[](std::size_t index) const { return items.at(index); }
    std::uint64_t whole() const { return static_cast<std::uint64_t>(number); }
};

class JsonReader {
public:
    explicit JsonReader(const std::string& text) : m_text(text) {}

    // Null, with failed() true, when the text is not one JSON value (with spaces around).
    Json read() {
        Json value = readValue();
        skipSpaces();
        if (m_at != m_text.size()) m_failed = true;
        return value;
    }
    bool failed() const { return m_failed; }

private:
    void skipSpaces() {
        while (m_at < m_text.size() && std::strchr(" \t\r\n", m_text[m_at]) != nullptr) ++m_at;
    }
    bool take(char c) {
        skipSpaces();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    std::string readString() {
        std::string text;
        if (!take('"')) {
            m_failed = true;
            return text;
        }
        while (m_at < m_text.size() && m_text[m_at] != '"') text += m_text[m_at++];  // no escapes in these files
        if (!take('"')) m_failed = true;
        return text;
    }
    Json readValue() {
        Json value;
        skipSpaces();
        if (m_at >= m_text.size() || m_failed) {
            m_failed = true;
        } else if (take('{')) {
            value.kind = Json::Kind::Object;
            if (take('}')) return value;
            do {
                const std::string key = readString();
                if (!take(':')) m_failed = true;
                value.members[key] = readValue();
            } while (!m_failed && take(','));
            if (!take('}')) m_failed = true;
        } else if (take('[')) {
            value.kind = Json::Kind::Array;
            if (take(']')) return value;
            do {
                value.items.push_back(readValue());
            } while (!m_failed && take(','));
            if (!take(']')) m_failed = true;
        } else if (m_text[m_at] == '"') {
            value.kind = Json::Kind::String;
            value.text = readString();
        } else {
            char* end = nullptr;
            value.kind = Json::Kind::Number;
            value.number = std::strtod(m_text.c_str() + m_at, &end);
            if (end == m_text.c_str() + m_at) m_failed = true;
            m_at = static_cast<std::size_t>(end - m_text.c_str());
        }
        return value;
    }

    const std::string& m_text;
    std::size_t m_at = 0;
    bool m_failed = false;
};

// ----- GLB --------------------------------------------------------------------------------------

struct GlbFile {
    Json json;
    std::string bin;  // the BIN chunk's bytes; empty when there is none
    bool hasBinChunk = false;
    bool wellFormed = false;  // header, chunk lengths and JSON as the format has them
};

inline GlbFile readGlb(const std::string& bytes) {
    GlbFile file;
    if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0 || wordAt(bytes, 4) != 2 ||
        wordAt(bytes, 8) != bytes.size() || bytes.compare(16, 4, "JSON") != 0)
        return file;
    const std::uint32_t jsonLength = wordAt(bytes, 12);
    if (jsonLength % 4 != 0 || 20 + std::size_t{jsonLength} > bytes.size()) return file;
    const std::string text = bytes.substr(20, jsonLength);
    JsonReader reader(text);
    file.json = reader.read();
    const std::size_t binAt = 20 + jsonLength;
    if (binAt < bytes.size()) {
        if (binAt + 8 > bytes.size() || bytes.compare(binAt + 4, 4, std::string("BIN\0", 4)) != 0) return file;
        const std::uint32_t binLength = wordAt(bytes, binAt);
        if (binAt + 8 + std::size_t{binLength} != bytes.size()) return file;
        file.bin = bytes.substr(binAt + 8, binLength);
        file.hasBinChunk = true;
    }
    file.wellFormed = !reader.failed();
    return file;
}

// One accessor's elements as the glTF file lays them out: the buffer view's offset and stride
// (tightly packed without one) and the accessor's own offset.
struct GlbAccessor {
    std::uint64_t count = 0;
    std::size_t at = 0;      // of the first element in the BIN chunk
    std::size_t stride = 0;  // from one element to the next
    const Json* json = nullptr;
};

inline GlbAccessor accessorOf(const GlbFile& file, std::uint64_t index, std::size_t elementSize) {
    GlbAccessor accessor;
    const Json& entry = file.json["accessors"][index];
    const Json& view = file.json["bufferViews"][entry["bufferView"].whole()];
    accessor.json = &entry;
    accessor.count = entry["count"].whole();
    accessor.at = view["byteOffset"].whole() + entry["byteOffset"].whole();
    accessor.stride = view.has("byteStride") ? view["byteStride"].whole() : elementSize;
    return accessor;
}

// The surface primitive's vertices (position, and normal when it has one, as float bits) and its
// triangles' corners, indexed or not: the first primitive of mode TRIANGLES.
struct GlbSurface {
    bool found = false;
    bool withNormals = false;
    bool indexed = false;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint64_t> cornerVertex;  // three a triangle
    const Json* positionAccessor = nullptr;
};

inline glm::vec3 vec3In(const GlbFile& file, const GlbAccessor& accessor, std::uint64_t element) {
    const std::size_t at = accessor.at + element * accessor.stride;
    return {floatAt(file.bin, at), floatAt(file.bin, at + 4), floatAt(file.bin, at + 8)};
}

inline GlbSurface surfaceOf(const GlbFile& file) {
    GlbSurface surface;
    if (!file.json.has("meshes")) return surface;
    for (const Json& primitive : file.json["meshes"][0]["primitives"].items) {
        if (primitive["mode"].whole() != 4) continue;
        surface.found = true;
        const GlbAccessor position = accessorOf(file, primitive["attributes"]["POSITION"].whole(), 12);
        surface.positionAccessor = position.json;
        for (std::uint64_t v = 0; v < position.count; ++v) surface.positions.push_back(vec3In(file, position, v));
        surface.withNormals = primitive["attributes"].has("NORMAL");
        if (surface.withNormals) {
            const GlbAccessor normal = accessorOf(file, primitive["attributes"]["NORMAL"].whole(), 12);
            for (std::uint64_t v = 0; v < normal.count; ++v) surface.normals.push_back(vec3In(file, normal, v));
        }
        surface.indexed = primitive.has("indices");
        if (surface.indexed) {
            const GlbAccessor indices = accessorOf(file, primitive["indices"].whole(), 4);
            for (std::uint64_t k = 0; k < indices.count; ++k)
                surface.cornerVertex.push_back(wordAt(file.bin, indices.at + k * indices.stride));
        } else {
            for (std::uint64_t v = 0; v < position.count; ++v) surface.cornerVertex.push_back(v);
        }
        break;
    }
    return surface;
}

}  // namespace testsupport
