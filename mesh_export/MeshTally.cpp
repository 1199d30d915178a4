#include "FormatParts.h"

namespace {

// Counts what a pass sends, and gathers the bounds too when asked: without them the interpreter
// need not place the vertices, most of its work. Whether it gathers them is fixed when it is
// compiled, so that the counting pass pays no test a triangle.
template <bool withBounds>
class TallySink final : public glrecorder::GeometrySink {
public:
    explicit TallySink(MeshTally& tally) : m_tally(tally) {}

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        ++m_tally.triangles;
        if constexpr (withBounds) {
            // the three corners in the order sent, as include() takes them one by one
            FloatBounds& bounds = m_tally.trianglePositions;
            const glm::vec3 first(a.position);
            bounds.include(first);
            const glm::vec3 second(b.position);
            const glm::vec3 third(c.position);
            bounds.min = glm::min(glm::min(bounds.min, second), third);
            bounds.max = glm::max(glm::max(bounds.max, second), third);
        }
    }

    void line(const glrecorder::SentVertex& from, const glrecorder::SentVertex& to) override {
        ++m_tally.lines;
        if constexpr (withBounds) {
            m_tally.linePositions.include(glm::vec3(from.position));
            m_tally.linePositions.include(glm::vec3(to.position));
        }
    }

    bool placesVertices() const override { return withBounds; }

private:
    MeshTally& m_tally;
};

template <bool withBounds>
MeshTally tally(const MeshSource& source, bool withTriangles, bool withLines) {
    MeshTally tally;
    TallySink<withBounds> sink(tally);
    if (withTriangles) source.sendTriangles(sink);
    if (withLines) source.sendLines(sink);
    return tally;
}

}  // namespace

MeshCounts statedCounts(const MeshSource& source, bool withLines) {
    if (const std::optional<MeshCounts> known = source.knownCounts())
        return {known->triangles, withLines ? known->lines : 0};
    const MeshTally counted = tally<false>(source, true, withLines);
    return {counted.triangles, counted.lines};
}

std::uint64_t statedLines(const MeshSource& source) {
    if (const std::optional<MeshCounts> known = source.knownCounts()) return known->lines;
    return tally<false>(source, false, true).lines;
}

std::string sentOtherThan(const char* what, std::uint64_t stated, std::uint64_t sent) {
    if (stated == sent) return "";
    return "the primitive sent " + std::to_string(sent) + " " + what + ", not the " + std::to_string(stated) +
           " the file states";
}

MeshTally tallyMesh(const MeshSource& source, bool withLines) { return tally<true>(source, true, withLines); }

MeshTally tallyLines(const MeshSource& source) { return tally<true>(source, false, true); }
