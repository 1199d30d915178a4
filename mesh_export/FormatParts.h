#pragma once
// What the formats' writers share: the counts and bounds a header states and the check that as
// many came (MeshTally.cpp), little-endian fields, a triangle's facet normal, and numbers as text that read
// back to the same value (NumberText.cpp).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "MeshSource.h"
#include "OutputBuffer.h"

// A file states how many triangles and lines follow before the first of them: the source's
// own counts where it knows them (MeshSource.h), so that one pass over the primitive writes the
// file, else what a counting pass gathers first. Once they came the writer checks that as many
// did; where they did not, the export is refused, its file incomplete.

// The counts a file states: the source's known ones, else counted by going over the mesh once
// without writing anything (the triangles, and the normal lines when withLines; the vertices are
// not placed, which makes this pass cheaper than a writing one).
MeshCounts statedCounts(const MeshSource& source, bool withLines);
// The lines alone, for an export whose triangles come from a table.
std::uint64_t statedLines(const MeshSource& source);

// "" when a pass sent as many as the file states, else what differed: "the primitive sent 6
// triangles, not the 5 the file states". what is "triangles" or "lines".
std::string sentOtherThan(const char* what, std::uint64_t stated, std::uint64_t sent);

// The bounds pass: what else a header states before the first triangle (GLB's bounds), gathered
// by going over the mesh once, with the counts it sent. Bounds are those of the coordinates as
// the binary formats store them, rounded to float.

struct FloatBounds {
    bool empty = true;
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    // inline: the bounds pass includes every corner sent
    void include(const glm::vec3& p) {
        if (empty) {
            min = max = p;
            empty = false;
            return;
        }
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

struct MeshTally {
    std::uint64_t triangles = 0;
    std::uint64_t lines = 0;
    FloatBounds trianglePositions;
    FloatBounds linePositions;
};

// Goes over the triangles, and the normal lines too when withLines.
MeshTally tallyMesh(const MeshSource& source, bool withLines);

// The normal lines alone, with their bounds, for an export whose triangles come from a table.
MeshTally tallyLines(const MeshSource& source);

// Little-endian fields of the binary formats (STL, GLB, PLY), whatever the machine's own order.

inline char* putUint16(char* at, std::uint16_t value) {
    at[0] = static_cast<char>(value & 0xff);
    at[1] = static_cast<char>(value >> 8);
    return at + 2;
}

inline char* putUint32(char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    return at + 4;
}

inline char* putFloat(char* at, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return putUint32(at, bits);
}

// Each coordinate rounded to the nearest float.
template <typename Vector>
char* putFloat3(char* at, const Vector& v) {
    at = putFloat(at, static_cast<float>(v.x));
    at = putFloat(at, static_cast<float>(v.y));
    return putFloat(at, static_cast<float>(v.z));
}

// The unit normal of a triangle from its corners, in double precision: the side they wind
// counter-clockwise around. Zero for a triangle without area.

inline glm::dvec3 facetNormal(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
    const glm::dvec3 cross = glm::cross(b - a, c - a);
    const double length = glm::length(cross);
    return length > 0.0 ? cross / length : glm::dvec3(0.0);
}

// Numbers as text that reads back to the same value.

// The shortest decimal that a strtod reads back to exactly this double. A double that holds a
// float exactly also reads back through strtof to exactly that float.
std::string roundTripText(double value);

// The longest such text, "-2.2250738585072014e-308", with room to spare.
constexpr std::size_t kRoundTripTextMax = 32;

// The same text written at out, which has room for kRoundTripTextMax characters; returns its
// end. No terminating NUL.
char* appendRoundTrip(char* out, double value);

// The same text made from printf and strtod, for a C++ library without std::to_chars for
// doubles (the page's, under emscripten); appendRoundTrip is this there.
char* appendRoundTripByPrintf(char* out, double value);

// Three significant digits ("%.3g": 1e-05, 0.01), as a setting is shown to people: the weld's
// tolerance in the statistics and in the line a welded export prints.
std::string shortText(double value);

// appendRoundTrip for numbers that come again and again, as a mesh's coordinates do (a grid
// point is sent once for each triangle around it): the text of each recent number is kept, in
// a table of a few thousand by the number's bits, and copied when the number comes again.
class RecentRoundTrips {
public:
    RecentRoundTrips() : m_entries(kEntries) {}

    // As appendRoundTrip; out has room for kRoundTripTextMax characters.
    char* append(char* out, double value);

private:
    static constexpr int kEntryBits = 12;
    static constexpr std::size_t kEntries = std::size_t{1} << kEntryBits;
    struct Entry {
        std::uint64_t bits = 0;
        std::size_t length = 0;  // 0: empty, as no text is
        char text[kRoundTripTextMax];
    };
    std::vector<Entry> m_entries;
};
