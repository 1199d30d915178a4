/*
 * Writes a mesh as OBJ text. writeObj puts the placement in front of the source, then takes one of
 * two ways: a pass each for positions and normals with every corner written out, or a pass that
 * first numbers the distinct values in tables from which the lines are then written. A face names
 * a v or vn line by its place in the file, so the order of the v lines and the numbers the face
 * functions compute must agree. The normal lines therefore come last, their ends numbered on from
 * the surface's last position.
 */
#include "FormatWriters.h"

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "FormatParts.h"
#include "SharedMesh.h"

namespace {

constexpr std::size_t kIndexTextMax = 20;  // the digits of a 64-bit count

// Writes no terminator and returns the end of the digits. The caller must have kIndexTextMax bytes
// free at the pointer; the largest 64-bit number, 18446744073709551615, fills all 20, so the
// conversion cannot run out of room.
char* appendIndex(char* at, std::uint64_t index) { return std::to_chars(at, at + kIndexTextMax, index).ptr; }

// "keyword x y z" lines, each number the shortest text that reads back to it.
class VectorText {
public:
    explicit VectorText(OutputBuffer& out) : m_out(out) {}

    void put(const char* keyword, const glm::dvec3& value) {
        // Room for a keyword of up to three characters ("vn ") and three numbers at full length,
        // each with its separator. The full length is needed even for a short number, as
        // RecentRoundTrips::append copies its entry's whole text array and returns the end of the
        // digits; the next character overwrites the surplus.
        char* at = m_out.room(3 + 3 * (kRoundTripTextMax + 1));
        while (*keyword != '\0') *at++ = *keyword++;
        at = m_numbers.append(at, value.x);
        *at++ = ' ';
        at = m_numbers.append(at, value.y);
        *at++ = ' ';
        at = m_numbers.append(at, value.z);
        *at++ = '\n';
        m_out.commit(at);
    }

private:
    OutputBuffer& m_out;
    // Keeps the text of numbers put lately, so a coordinate that neighbouring triangles repeat is
    // copied rather than converted again.
    RecentRoundTrips m_numbers;
};

// "keyword x y z" lines, one for each vector a pass hands over.
class VectorLines : public glrecorder::GeometrySink {
public:
    // What one pass writes. A pass writes a single kind, so a file with positions and normals for
    // each corner takes two passes over the same triangles.
    enum class Of { Positions, Normals, LineEnds };

    VectorLines(OutputBuffer& out, Of what) : m_text(out), m_what(what) {}

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        // Skipped before the count, as in line() below, so that passed() tells only what was
        // written and can be held against the stated count.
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
    // The ends of normal lines are v lines like the surface's positions, and so share their
    // numbering.
    void put(const glm::dvec3& value) { m_text.put(m_what == Of::Normals ? "vn " : "v ", value); }

    VectorText m_text;
    Of m_what;
    std::uint64_t m_passed = 0;
};

// Each corner's position and normal numbered, each in a table of its own.
class PositionsAndNormals final : public glrecorder::GeometrySink {
public:
    PositionsAndNormals(SharedMesh<glm::dvec3>& positions, SharedMesh<glm::dvec3>& normals)
        : m_positions(positions, positionOf), m_normals(normals, normalOf) {}

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        // Both tables get the same triangles in the same order, so a corner has the same index in
        // either vertexOf; putIndexedFaces relies on that to pair a position with its normal.
        m_positions.triangle(a, b, c);
        m_normals.triangle(a, b, c);
    }

    // Called once the pass is over and before either table is read.
    void finish() {
        m_positions.finish();
        m_normals.finish();
    }

private:
    CornerNumbering<glm::dvec3, decltype(&positionOf)> m_positions;
    CornerNumbering<glm::dvec3, decltype(&normalOf)> m_normals;
};

// Faces for corners written one by one: the numbers simply run on, and a corner's position and
// normal share one. Two triangles give first = 1 and 4, so "f 1//1 2//2 3//3" and "f 4//4 5//5
// 6//6", and the loop ends at 7; no triangles give no lines.
void putFaces(OutputBuffer& out, std::uint64_t triangles) {
    for (std::uint64_t first = 1; first < 3 * triangles; first += 3) {
        // The 'f' and the newline, then for each corner a space, two slashes and two numbers: 2 +
        // 3 * 43 = 131 bytes at most.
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

// "f p//n p//n p//n" for each kept triangle, from the corners' position and normal numbers, or
// "f p p p" without normals.
void putIndexedFaces(OutputBuffer& out, const SharedMesh<glm::dvec3>& positions,
                     const SharedMesh<glm::dvec3>* normals) {
    for (std::size_t first = 0; first < positions.vertexOf.size(); first += 3) {
        // A dropped triangle still holds its three entries in vertexOf, so it is passed over here
        // and first / 3 stays the triangle's number.
        if (!positions.kept(first / 3)) continue;
        char* at = out.room(2 + 3 * (2 * kIndexTextMax + 3));
        *at++ = 'f';
        for (std::size_t corner = first; corner < first + 3; ++corner) {
            *at++ = ' ';
            // The table numbers from 0 and OBJ from 1; the sum is made in 64 bits, so the highest
            // number cannot wrap round to 0.
            at = appendIndex(at, std::uint64_t{positions.vertexOf[corner]} + 1);
            if (normals == nullptr) continue;
            *at++ = '/';
            *at++ = '/';
            at = appendIndex(at, std::uint64_t{normals->vertexOf[corner]} + 1);
        }
        *at++ = '\n';
        out.commit(at);
    }
}

// Line k joins the v lines firstIndex + 2k and the one after, which holds because VectorLines puts
// a line's two ends one after the other. From 7, two lines give "l 7 8" and "l 9 10".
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

// The normal lines as a second object after every v line of the surface (the first of them
// numbered firstIndex): "" or how the passes differed.
std::string putNormalLines(OutputBuffer& out, const MeshSource& source, const std::string& shape, std::uint64_t lines,
                           std::uint64_t firstIndex) {
    putText(out, "# " + std::to_string(lines) + " normal lines in the order drawNormal() emits them\n");
    putText(out, "o " + shape + "_normal_lines\n");
    VectorLines ends(out, VectorLines::Of::LineEnds);
    source.sendLines(ends);
    // The elements follow the stated count, which the comment line above has already given, and
    // the pass is compared with it afterwards.
    putLineElements(out, firstIndex, lines);
    return sentOtherThan("lines", lines, ends.passed());
}

std::string meshTitle(const MeshLabel& label) {
    return "# gaveron-mesh obj " + std::string(label.kind.name) + " " + std::to_string(label.segmentsX) + " " +
           std::to_string(label.segmentsY) + "\n";
}

// Each corner sent its own v and vn line.
std::string writePerCorner(const MeshSource& source, bool withNormalLines, OutputBuffer& out) {
    // The count stands in the file's opening comments, so it is needed before any triangle is
    // written; a source that does not know it is sent through a counting pass first.
    const MeshCounts tally = statedCounts(source, withNormalLines);
    const MeshLabel label = source.label();
    const std::string shape = label.kind.name;
    putText(out, meshTitle(label));
    putText(out, "# " + std::to_string(tally.triangles) +
                     " triangles in the order draw() emits them, in model space; each vertex sent is\n");
    putText(out, "# one v and one vn line, and every number reads back to the exact value sent\n");
    putText(out, "o " + shape + "\n");
    VectorLines positions(out, VectorLines::Of::Positions);
    source.sendTriangles(positions);
    // The second pass must send the triangles in the same order as the first, since a face gives a
    // corner's position and normal the same number.
    VectorLines normals(out, VectorLines::Of::Normals);
    source.sendTriangles(normals);
    std::string differ = sentOtherThan("triangles", tally.triangles, positions.passed());
    if (differ.empty()) differ = sentOtherThan("triangles", tally.triangles, normals.passed());
    putFaces(out, tally.triangles);
    if (withNormalLines) {
        // The surface has used 3 * triangles v lines, so with 12 triangles the first line end is
        // number 37. The vn lines are numbered apart and do not count.
        const std::string linesDiffer = putNormalLines(out, source, shape, tally.lines, 3 * tally.triangles + 1);
        // A difference in the triangles is reported ahead of one in the lines.
        if (differ.empty()) differ = linesDiffer;
    }
    return differ;
}

// Each distinct position and normal once, or the welded points.
std::string writeShared(const PlacedSource& source, bool withNormalLines, const VertexSharing& sharing,
                        OutputBuffer& out, WeldOutcome& weld) {
    const MeshLabel label = source.label();
    const std::string shape = label.kind.name;
    VectorText text(out);
    if (sharing.kind == VertexSharing::Kind::Welded) {
        const SharedMesh<glm::dvec3> points = weldedMesh(source, sharing.tolerance, weld);
        // Nothing has been put into the buffer yet, so a weld that leaves no mesh returns its
        // reason without half a file before it.
        if (!weld.leftNothing.empty()) return weld.leftNothing;
        putText(out, meshTitle(label));
        putText(out, "# " + std::to_string(points.keptTriangles) +
                         " triangles in the order draw() emits them, in model space, " +
                         std::to_string(weld.droppedTriangles) + " dropped; positions within " +
                         roundTripText(sharing.tolerance) + " welded,\n");
        putText(out,
                "# each point the first position sent of those joined, one v line; no normals, as the corners of a\n"
                "# point disagree on one (at the cube's edges, the cone's apex and rim)\n");
        putText(out, "# every number reads back to the exact value sent\n");
        putText(out, "o " + shape + "\n");
        // Written in the order of their numbers, as the faces refer to a point by its place among
        // the v lines.
        for (std::size_t n = 0; n < points.vertices(); ++n) text.put("v ", points.vertex(n));
        putIndexedFaces(out, points, nullptr);
        if (!withNormalLines) return "";
        return putNormalLines(out, source, shape, statedLines(source), points.vertices() + 1);
    }
    const std::size_t expected = expectedTriangles(source);
    SharedMesh<glm::dvec3> positions(expected, Sameness::Bits);
    SharedMesh<glm::dvec3> normals(expected, Sameness::Bits);
    {
        PositionsAndNormals numbering(positions, normals);
        source.sendTriangles(numbering);
        numbering.finish();
    }
    // From here the values are read by number only, so what finds the number of a value is let go
    // before the text is written.
    positions.values.releaseLookUp();
    normals.values.releaseLookUp();
    putText(out, meshTitle(label));
    putText(out, "# " + std::to_string(positions.keptTriangles) +
                     " triangles in the order draw() emits them, in model space; each distinct position\n");
    putText(out, "# sent is one v line and each distinct normal one vn line, numbered in the order first sent\n");
    putText(out, "# every number reads back to the exact value sent\n");
    putText(out, "o " + shape + "\n");
    for (std::size_t n = 0; n < positions.vertices(); ++n) text.put("v ", positions.vertex(n));
    for (std::size_t n = 0; n < normals.vertices(); ++n) text.put("vn ", normals.vertex(n));
    // The positions' table decides which triangles are kept; the normals' one only supplies
    // numbers.
    putIndexedFaces(out, positions, &normals);
    if (!withNormalLines) return "";
    // Only the distinct positions count towards the first line end: 8 of them make it 9, however
    // many normals there are.
    return putNormalLines(out, source, shape, statedLines(source), positions.vertices() + 1);
}

}  // namespace

// Returns "" or what went wrong with the mesh. A failed write is not in that text: it stays in the
// buffer, which the caller still has to flush. The weld outcome is left as it was unless vertices
// are shared.
std::string writeObj(const MeshSource& source, const ExportOptions& options, OutputBuffer& out, WeldOutcome& weld) {
    const PlacedSource placed(source, options.placement);
    if (options.sharing.kind == VertexSharing::Kind::PerCorner) return writePerCorner(placed, options.normalLines, out);
    return writeShared(placed, options.normalLines, options.sharing, out, weld);
}
