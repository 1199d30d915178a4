/*
 * Goes over a mesh source once to gather triangle and line counts, with or without float bounds.
 * Each pass hands the source a sink that adds into a local tally, which is then returned. A
 * writing pass can afterwards be checked against those counts.
 */
#include "MeshTally.h"

#include <initializer_list>

// The first point replaces the zero defaults, which would otherwise pull the origin into the box:
// x values from 2 to 3 would give a minimum of 0.
void FloatBounds::include(const glm::vec3& p) {
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
}

namespace {

class TallySink : public glrecorder::GeometrySink {
public:
    explicit TallySink(MeshTally& tally) : m_tally(tally) {}

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        ++m_tally.triangles;
        // Each corner is rounded to float before it is compared, so the bounds are values a float
        // file can hold.
        for (const glrecorder::SentVertex* corner : {&a, &b, &c})
            m_tally.trianglePositions.include(glm::vec3(corner->position));
    }

    void line(const glrecorder::SentVertex& from, const glrecorder::SentVertex& to) override {
        ++m_tally.lines;
        m_tally.linePositions.include(glm::vec3(from.position));
        m_tally.linePositions.include(glm::vec3(to.position));
    }

private:
    // Held by reference, so the tally must outlive the sink; both passes declare it first.
    MeshTally& m_tally;
};

class CountSink : public glrecorder::GeometrySink {
public:
    explicit CountSink(MeshTally& tally) : m_tally(tally) {}

    void triangle(const glrecorder::SentVertex&, const glrecorder::SentVertex&,
                  const glrecorder::SentVertex&) override {
        ++m_tally.triangles;
    }
    void line(const glrecorder::SentVertex&, const glrecorder::SentVertex&) override { ++m_tally.lines; }
    // Declares that this sink needs no positions. Its callbacks must therefore never read the
    // vertices they are given.
    bool placesVertices() const override { return false; }

private:
    MeshTally& m_tally;
};

}  // namespace

std::string passesDiffer(const char* what, std::uint64_t counted, std::uint64_t written) {
    if (counted == written) return "";
    return "the primitive sent " + std::to_string(counted) + " " + what + " when counted and " +
           std::to_string(written) + " when written";
}

// Without withLines the line count stays 0, which then means not counted.
MeshTally countMesh(const MeshSource& source, bool withLines) {
    MeshTally tally;
    CountSink sink(tally);
    source.sendTriangles(sink);
    if (withLines) source.sendLines(sink);
    return tally;
}

MeshTally tallyMesh(const MeshSource& source, bool withLines) {
    MeshTally tally;
    TallySink sink(tally);
    source.sendTriangles(sink);
    if (withLines) source.sendLines(sink);
    return tally;
}
