#pragma once
// Shapes the canvas can draw in place of a primitive, so a frame runs exactly the canvas's
// passes and state changes around something else: a recorded stream replayed from memory, or a
// peer library's shape at the same counts.
#include <GL/glu.h>

#include "RecordedStream.h"
#include "Shape.h"

// Note: constructing any Shape resets the shared counts to 10 and 10.
class ReplayedShape : public Shape {
public:
    ReplayedShape(OBJ_TYPE type, const RecordedStream& surface, const RecordedStream& normalLines)
        : type(type), surface(surface), normalLines(normalLines) {}

    OBJ_TYPE getType() override { return type; }
    void draw() override { surface.replay(); }
    void drawNormal() override { normalLines.replay(); }

private:
    OBJ_TYPE type;
    const RecordedStream& surface;
    const RecordedStream& normalLines;
};

// A GLU or freeglut shape: draw() emits it at the shared counts; it has no normal lines, so
// drawNormal() emits nothing.
class PeerShape : public Shape {
public:
    using DrawPeer = void (*)(GLUquadric* quadric, int slices, int stacks);

    PeerShape(DrawPeer drawPeer, GLUquadric* quadric) : drawPeer(drawPeer), quadric(quadric) {}

    OBJ_TYPE getType() override { return SHAPE_CUBE; }  // not one of the five; nothing asks
    void draw() override { drawPeer(quadric, m_segmentsX, m_segmentsY); }
    void drawNormal() override {}

private:
    DrawPeer drawPeer;
    GLUquadric* quadric;
};
