#pragma once
#include "Shape.h"

// Edge 1 centred on the origin: six copies of one subdivided unit square, each placed by a
// translation and a turn; counter-clockwise seen from outside. Each face has m_segmentsX
// columns along its x axis and m_segmentsY rows along its y axis, two triangles a cell.
class Cube final : public Shape {
public:
    // Its dimensions, read by the drawing (in float) and by the exact surface (IdealSurface.cpp).
    struct Size {
        static constexpr double kEdge = 1.0;
    };

    OBJ_TYPE getType() override { return SHAPE_CUBE; }
    void draw() override;
    void drawNormal() override;

    // One face in face space: z = 0, x and y from -0.5 to 0.5, outward normal +Z.
    void drawCubeFace();
    // That face's normal lines, 0.1 long along +Z from every triangle vertex.
    void drawCubeFaceNormal();
};
