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

// Base of the five tessellated primitives. Nothing is stored: every draw() and drawNormal()
// recomputes the primitive from the two segment counts, which all primitives share, and streams
// it in immediate mode. Each primitive lies within the cube from -0.5 to 0.5 and winds its
// triangles counter-clockwise seen from outside.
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
