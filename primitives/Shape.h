#pragma once
#include <glm/glm.hpp>

// The kind of a primitive, also the number printed when one is selected. The underlying type
// is fixed so that any int, also one outside 0 to 4, is a value the canvas may be handed.
enum OBJ_TYPE : int {
    SHAPE_CUBE = 0,
    SHAPE_CYLINDER = 1,
    SHAPE_CONE = 2,
    SHAPE_SPHERE = 3,
    SHAPE_TORUS = 4,
};

// Base of the five tessellated primitives, and the rules all five keep:
// - Nothing is stored and nothing is allocated: every draw() and drawNormal() recomputes the
//   primitive from the two shared counts, read when a routine starts, and streams it in
//   immediate mode.
// - Each low-level drawing routine (drawCubeFace, drawCap, drawBody, drawBodyNormal, ...)
//   issues exactly one glBegin/glEnd block, GL_TRIANGLES for a surface, GL_LINES for normal
//   lines; draw() and drawNormal() only place such routines, each push matched by a pop.
// - Each primitive lies within the cube from -0.5 to 0.5 and winds every triangle
//   counter-clockwise seen from outside; a surface vertex comes after its normal, a normal line
//   is a bare pair of vertices.
// - Arithmetic is in float, each product rounded on its own before it enters a sum; the few
//   steps in double are marked where they are taken, and narrowed back.
// - Angles, heights and radii advance as running sums, never as index times step: rounding
//   builds up on purpose, and a last ring or edge ends a little off where it would close.
//   Circles of the cylinder and the cone come from rim stepping (RimStepping.h); the sphere and
//   the torus walk a grid of two running angles (AngleGrid.h). The cube alone places each
//   cell's near edge from its index.
// - A point that neighbouring cells share is prepared once, with its normal or its line's far
//   end, and handed on to the next cell: the same value recomputing it would give.
// - A count of 0 or less runs its loops zero times; each block is still opened and closed, also
//   when nothing falls between.
class Shape {
public:
    Shape();

    virtual OBJ_TYPE getType() = 0;
    // Emits the surface triangles, each vertex after its normal.
    virtual void draw() {}
    // Emits short lines that show the surface normals.
    virtual void drawNormal() {}

    // Sets the counts of all five primitives at once, unchecked. Called by the constructor and
    // by the canvas when a segment slider moves.
    void setSegments(int segmentsX, int segmentsY);

    static int m_segmentsX;
    static int m_segmentsY;

    // The unit vector of v, as normalizeNormal sends it, for a primitive that sends one normal
    // several times. The zero vector has no direction and comes back as it is, so the normal
    // stays finite.
    static glm::vec3 unitNormal(glm::vec3 v);

protected:
    // Not virtual: owners delete a primitive through a pointer to its own class.
    ~Shape() = default;

    void normalizeNormal(float x, float y, float z);
    // Sends the unit vector of v as the current normal.
    void normalizeNormal(glm::vec3 v);
};
