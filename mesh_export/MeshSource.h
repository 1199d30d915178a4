#pragma once
// What the formats and the statistics read a primitive from: a MeshSource, something that draws
// the same triangles and normal lines every time it is asked, and a primitive as one
// (ShapeSource.cpp).
#include <cstdint>
#include <optional>

#include "GeometrySink.h"
#include "PrimitiveCatalog.h"
#include "Shape.h"

// Something that draws the same triangles and normal lines every time it is asked, so an export
// can go over it more than once: first to count, then to write. What it draws reaches the sink
// as the call interpreter hands it on: each triangle of draw() with the normal current at each
// corner, each line of drawNormal(), in the canvas's model space and in the order sent.

struct MeshLabel {
    const PrimitiveKind& kind;  // its name, "torus", heads the files; its surface is what stats measures against
    int segmentsX;
    int segmentsY;
};

// How many triangles draw() sends and how many lines drawNormal() does.
struct MeshCounts {
    std::uint64_t triangles = 0;
    std::uint64_t lines = 0;
};

class MeshSource {
public:
    virtual ~MeshSource() = default;
    virtual MeshLabel label() const = 0;
    virtual void sendTriangles(glrecorder::GeometrySink& sink) const = 0;  // what draw() sends
    virtual void sendLines(glrecorder::GeometrySink& sink) const = 0;      // what drawNormal() sends

    // Its counts, where it knows them before it sends anything: a file then states them before
    // the triangles come and one pass writes it, the writer checking at the end that as many
    // came. None by default: a writer counts them first, in a pass of their own.
    virtual std::optional<MeshCounts> knownCounts() const { return std::nullopt; }
};

// A primitive as a MeshSource: each request runs its draw() or drawNormal() through the call
// interpreter, which hands the geometry on as the calls are made; nothing of the stream is kept.

class ShapeSource : public MeshSource {
public:
    // shape draws what kind names: the kind's instance in a PrimitiveSet, or a stand-in, whose
    // counts are not known before it draws.
    ShapeSource(Shape& shape, const PrimitiveKind& kind, int segmentsX, int segmentsY);
    // The kind's own instance in primitives: its counts are known, the catalog's closed form
    // (sentCounts), which every primitive sends exactly at every count.
    ShapeSource(PrimitiveSet& primitives, const PrimitiveKind& kind, int segmentsX, int segmentsY);

    MeshLabel label() const override { return {m_kind, m_segmentsX, m_segmentsY}; }
    void sendTriangles(glrecorder::GeometrySink& sink) const override;
    void sendLines(glrecorder::GeometrySink& sink) const override;
    std::optional<MeshCounts> knownCounts() const override;

private:
    Shape& m_shape;
    const PrimitiveKind& m_kind;
    int m_segmentsX;
    int m_segmentsY;
    bool m_primitive;  // m_shape is the kind's own primitive
};
