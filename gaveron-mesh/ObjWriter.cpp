/*
 * Writes a mesh as Wavefront OBJ text by having its geometry sent several times instead of storing
 * it here. A counting pass comes first, since its totals go into the header and number the faces;
 * then one pass writes positions and another normals, and the faces follow from the count alone.
 * Normal lines, when asked for, form a second object whose indices continue after the triangle
 * vertices. Each writing pass's own count is compared with the first, and a mismatch becomes the
 * returned message.
 */
#include "Formats.h"

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "FormatParts.h"

namespace {

constexpr std::size_t kIndexTextMax = 20;  // the digits of a 64-bit count

char* appendIndex(char* at, std::uint64_t index) { return std::to_chars(at, at + kIndexTextMax, index).ptr; }

// "keyword x y z" lines, one for each vector a pass hands over.
class VectorLines : public glrecorder::GeometrySink {
public:
    enum class Of { Positions, Normals, LineEnds };

    VectorLines(OutputBuffer& out, Of what) : m_out(out), m_what(what) {}

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        // Returning before the count keeps passed() to the kind of geometry this sink writes.
        if (m_what == Of::LineEnds) return;
        for (const glrecorder::SentVertex* corner : {&a, &b, &c})
            put(m_what == Of::Positions ? corner->position : corner->normal);
        ++m_passed;
    }

    void line(const glrecorder::SentVertex& from, const glrecorder::SentVertex& to) override {
        if (m_what != Of::LineEnds) return;
        put(from.position);
        put(to.position);
        ++m_passed;
    }

    std::uint64_t passed() const { return m_passed; }  // triangles or lines

private:
    void put(const glm::dvec3& value) {
        // Room for the longest line: "vn " is 3 characters and each number takes up to 32 plus a
        // space or newline, 102 in all. append() fills 32 bytes even for a short number, and what
        // follows overwrites the excess.
        char* at = m_out.room(3 + 3 * (kRoundTripTextMax + 1));
        const char* keyword = m_what == Of::Normals ? "vn " : "v ";
        while (*keyword != '\0') *at++ = *keyword++;
        at = m_numbers.append(at, value.x);
        *at++ = ' ';
        at = m_numbers.append(at, value.y);
        *at++ = ' ';
        at = m_numbers.append(at, value.z);
        *at++ = '\n';
        m_out.commit(at);
    }

    OutputBuffer& m_out;
    Of m_what;
    std::uint64_t m_passed = 0;
    RecentRoundTrips m_numbers;
};

void putFaces(OutputBuffer& out, std::uint64_t triangles) {
    // Corners are numbered from 1 and never shared, and v and vn lines run in step, so a corner's
    // two indices are equal: two triangles give "f 1//1 2//2 3//3" and "f 4//4 5//5 6//6".
    for (std::uint64_t first = 1; first < 3 * triangles; first += 3) {
        char* at = out.room(2 + 3 * (2 * kIndexTextMax + 3));
        *at++ = 'f';
        for (std::uint64_t corner = first; corner < first + 3; ++corner) {
            *at++ = ' ';
            at = appendIndex(at, corner);
            *at++ = '/';
            *at++ = '/';
            at = appendIndex(at, corner);
        }
        *at++ = '\n';
        out.commit(at);
    }
}

void putLineElements(OutputBuffer& out, std::uint64_t firstIndex, std::uint64_t lines) {
    for (std::uint64_t k = 0; k < lines; ++k) {
        char* at = out.room(2 + 2 * (kIndexTextMax + 1));
        *at++ = 'l';
        *at++ = ' ';
        at = appendIndex(at, firstIndex + 2 * k);
        *at++ = ' ';
        at = appendIndex(at, firstIndex + 2 * k + 1);
        *at++ = '\n';
        out.commit(at);
    }
}

void putText(OutputBuffer& out, const std::string& text) { out.append(text.data(), text.size()); }

}  // namespace

std::string writeObj(const MeshSource& source, bool withNormalLines, OutputBuffer& out) {
    const MeshTally tally = countMesh(source, withNormalLines);
    const MeshLabel label = source.label();
    const std::string shape = label.kind.name;
    putText(out, "# gaveron-mesh obj " + shape + " " + std::to_string(label.segmentsX) + " " +
                     std::to_string(label.segmentsY) + "\n");
    putText(out, "# " + std::to_string(tally.triangles) +
                     " triangles in the order draw() emits them, in model space; each vertex sent is\n");
    putText(out, "# one v and one vn line, and every number reads back to the exact value sent\n");
    putText(out, "o " + shape + "\n");
    VectorLines positions(out, VectorLines::Of::Positions);
    source.sendTriangles(positions);
    VectorLines normals(out, VectorLines::Of::Normals);
    source.sendTriangles(normals);
    // The first mismatch found is kept for the return; writing goes on, with faces numbered from
    // the counting pass.
    std::string differ = passesDiffer("triangles", tally.triangles, positions.passed());
    if (differ.empty()) differ = passesDiffer("triangles", tally.triangles, normals.passed());
    putFaces(out, tally.triangles);
    if (withNormalLines) {
        putText(out, "# " + std::to_string(tally.lines) + " normal lines in the order drawNormal() emits them\n");
        putText(out, "o " + shape + "_normal_lines\n");
        VectorLines ends(out, VectorLines::Of::LineEnds);
        source.sendLines(ends);
        if (differ.empty()) differ = passesDiffer("lines", tally.lines, ends.passed());
        // OBJ numbers vertices across the whole file, not per object: after 2 triangles the line
        // ends start at 7, giving "l 7 8", then "l 9 10".
        putLineElements(out, 3 * tally.triangles + 1, tally.lines);
    }
    return differ;
}
