/*
 * Collects what a CallInterpreter reports into one SentGeometry, either from a list of calls or
 * from a drawing function while it runs. Both ways end in Collector::finished, which adds the
 * stack depth and open-block state known only after the last call. trianglesOf and segmentsOf then
 * read the blocks by mode.
 */
#include "SentGeometry.h"

namespace glrecorder {
namespace {

// Keeps everything the interpreter hands on.
class Collector final : public GeometrySink {
public:
    void beginBlock(GLenum mode) override { geometry.blocks.push_back({mode, {}, {}}); }
    // Like strayCall, needs a block to exist already: back() on an empty vector is undefined, so
    // beginBlock has to come first.
    void vertex(const SentVertex& vertex) override { geometry.blocks.back().vertices.push_back(vertex); }
    void strayCall(const Call& call) override { geometry.blocks.back().strayCalls.push_back(call); }
    void fault(StreamFault fault, const Call& call) override { geometry.refusedCalls.push_back({fault, call}); }

    SentGeometry finished(const StreamEnd& end) {
        geometry.finalStackDepth = end.stackDepth;
        geometry.unclosedBlock = end.blockOpen;
        // A member is not moved on return unless asked. This empties the collector, so finished is
        // for one call only.
        return std::move(geometry);
    }

private:
    SentGeometry geometry;
};

}  // namespace

SentGeometry interpretCalls(const std::vector<Call>& calls) {
    Collector collector;
    CallInterpreter interpreter(collector);
    for (const Call& call : calls) interpreter.onCall(call);
    // Read after the loop, since each call may change both values.
    return collector.finished({interpreter.stackDepth(), interpreter.blockOpen()});
}

SentGeometry sentGeometryOf(const std::function<void()>& drawing) {
    Collector collector;
    const StreamEnd end = interpretDrawing(drawing, collector);
    return collector.finished(end);
}

glm::dvec3 Triangle::centroid() const {
    return (corner[0]->position + corner[1]->position + corner[2]->position) / 3.0;
}

glm::dvec3 Triangle::cross() const {
    return glm::cross(corner[1]->position - corner[0]->position, corner[2]->position - corner[0]->position);
}

std::vector<Triangle> trianglesOf(const SentGeometry& geometry) {
    std::vector<Triangle> triangles;
    for (const SentBlock& block : geometry.blocks) {
        if (block.mode != GL_TRIANGLES) continue;
        for (std::size_t i = 0; i + 2 < block.vertices.size(); i += 3) {
            // Stores addresses, so the geometry must stay alive and its vertex vectors unchanged
            // while the triangles are used.
            triangles.push_back({{&block.vertices[i], &block.vertices[i + 1], &block.vertices[i + 2]}});
        }
    }
    return triangles;
}

std::vector<Segment> segmentsOf(const SentGeometry& geometry) {
    std::vector<Segment> segments;
    for (const SentBlock& block : geometry.blocks) {
        if (block.mode != GL_LINES) continue;
        // An odd vertex at the end has no partner and is left out: five vertices give two
        // segments.
        for (std::size_t i = 0; i + 1 < block.vertices.size(); i += 2) {
            segments.push_back({block.vertices[i].position, block.vertices[i + 1].position});
        }
    }
    return segments;
}

}  // namespace glrecorder
