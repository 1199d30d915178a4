/*
 * Sends a model's triangles and lines through a sink that turns and scales each corner before
 * handing it to the caller's sink. The corners are copies, so the model's own values stay
 * unchanged.
 */
#include "PlacedSource.h"

namespace {

// Hands each triangle and line on with its corners placed.
class PlacingSink final : public glrecorder::GeometrySink {
public:
    PlacingSink(glrecorder::GeometrySink& sink, const Placement& placement) : m_sink(sink), m_placement(placement) {}

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        m_sink.triangle(placed(a), placed(b), placed(c));
    }
    void line(const glrecorder::SentVertex& from, const glrecorder::SentVertex& to) override {
        m_sink.line(placed(from), placed(to));
    }
    // The inner sink decides, so a counting pass that needs no positions stays cheap through a
    // placement too.
    bool placesVertices() const override { return m_sink.placesVertices(); }

private:
    glrecorder::SentVertex placed(const glrecorder::SentVertex& vertex) const {
        glrecorder::SentVertex moved = vertex;
        moved.position = placedPosition(vertex.position, m_placement);
        moved.normal = placedNormal(vertex.normal, m_placement);
        return moved;
    }

    glrecorder::GeometrySink& m_sink;
    const Placement& m_placement;
};

}  // namespace

void PlacedSource::sendTriangles(glrecorder::GeometrySink& sink) const {
    // Without a placement the caller's sink gets the model's vertices directly, sparing a copy of
    // every corner.
    if (!m_placement.moves()) return m_model.sendTriangles(sink);
    PlacingSink placing(sink, m_placement);
    m_model.sendTriangles(placing);
}

void PlacedSource::sendLines(glrecorder::GeometrySink& sink) const {
    if (!m_placement.moves()) return m_model.sendLines(sink);
    PlacingSink placing(sink, m_placement);
    m_model.sendLines(placing);
}
