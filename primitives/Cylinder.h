#pragma once
#include "Shape.h"

// Radius 0.5 about +Y, y from -0.5 to 0.5, closed by two fan caps; counter-clockwise seen from
// outside. m_segmentsX sectors around the axis, m_segmentsY body rows; rims by rim stepping.
class Cylinder final : public Shape {
public:
    // Its dimensions, read by the drawing (in float) and by the exact surface (IdealSurface.cpp).
    struct Size {
        static constexpr double kRadius = 0.5;
        static constexpr double kHeight = 1.0;
    };

    OBJ_TYPE getType() override { return SHAPE_CYLINDER; }
    void draw() override;
    void drawNormal() override;

    // One cap in the plane y = 0, facing +Y, or -Y when isBottom.
    void drawCap(bool isBottom);
    void drawBody();
    // Lines 0.1 long along the cap's normal from its centre and rim points.
    void drawCapNormal(bool isBottom);
    // Radial lines from radius 0.5 out to 0.55 at every body vertex.
    void drawBodyNormal();
};
