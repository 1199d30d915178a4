#include "MeshTally.h"

#include <initializer_list>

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

class TallySink : public MeshSink {
public:
    explicit TallySink(MeshTally& tally) : m_tally(tally) {}

    void triangle(const MeshCorner& a, const MeshCorner& b, const MeshCorner& c) override {
        ++m_tally.triangles;
        for (const MeshCorner* corner : {&a, &b, &c}) m_tally.trianglePositions.include(glm::vec3(corner->position));
    }

    void line(const glm::dvec3& from, const glm::dvec3& to) override {
        ++m_tally.lines;
        m_tally.linePositions.include(glm::vec3(from));
        m_tally.linePositions.include(glm::vec3(to));
    }

private:
    MeshTally& m_tally;
};

}  // namespace

MeshTally tallyMesh(const MeshSource& source, bool withLines) {
    MeshTally tally;
    TallySink sink(tally);
    source.sendTriangles(sink);
    if (withLines) source.sendLines(sink);
    return tally;
}
