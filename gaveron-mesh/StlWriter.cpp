#include "StlWriter.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kHeaderSize = 80;
constexpr std::size_t kFacetSize = 50;  // normal and three corners, 12 floats, and a 16-bit attribute

unsigned char* putUint32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) *at++ = static_cast<unsigned char>(value >> (8 * i));
    return at;
}

unsigned char* putFloat(unsigned char* at, double value) {
    const float narrowed = static_cast<float>(value);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &narrowed, sizeof bits);
    return putUint32(at, bits);
}

unsigned char* putVector(unsigned char* at, glm::dvec3 value) {
    at = putFloat(at, value.x);
    at = putFloat(at, value.y);
    return putFloat(at, value.z);
}

glm::dvec3 facetNormal(glm::dvec3 a, glm::dvec3 b, glm::dvec3 c) {
    const glm::dvec3 cross = glm::cross(b - a, c - a);
    const double length = glm::length(cross);
    return length > 0.0 ? cross / length : glm::dvec3(0.0);
}

}  // namespace

bool writeStl(const ModelMesh& mesh, std::FILE* out) {
    if (mesh.triangleCount() > std::numeric_limits<std::uint32_t>::max()) return false;
    // must not begin with "solid", which readers take for the text form
    unsigned char header[kHeaderSize + 4] = {};
    const char title[] = "gaveron-mesh binary STL";
    std::memcpy(header, title, sizeof title - 1);
    putUint32(header + kHeaderSize, static_cast<std::uint32_t>(mesh.triangleCount()));
    std::fwrite(header, 1, sizeof header, out);
    for (std::size_t first = 0; first + 3 <= mesh.triangleVertices.size(); first += 3) {
        const glm::dvec3 a = mesh.triangleVertices[first].position;
        const glm::dvec3 b = mesh.triangleVertices[first + 1].position;
        const glm::dvec3 c = mesh.triangleVertices[first + 2].position;
        unsigned char facet[kFacetSize] = {};
        unsigned char* at = putVector(facet, facetNormal(a, b, c));
        at = putVector(at, a);
        at = putVector(at, b);
        putVector(at, c);  // the attribute word stays zero
        std::fwrite(facet, 1, sizeof facet, out);
    }
    return std::ferror(out) == 0;
}
