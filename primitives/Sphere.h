#pragma once
#include "Shape.h"

// Radius 0.5 about the origin, a latitude-longitude grid; counter-clockwise seen from outside.
// m_segmentsX cells around +Y, m_segmentsY rows from the south pole up. The poles have no
// vertex of their own: the rows next to them end a hair off the axis.
class Sphere final : public Shape {
public:
    // Its dimensions, read by the drawing (in float) and by the exact surface (IdealSurface.cpp).
    struct Size {
        static constexpr double kRadius = 0.5;
    };

    OBJ_TYPE getType() override { return SHAPE_SPHERE; }
    void draw() override;
    void drawNormal() override;

    void drawBody();
    // Radial lines from radius 0.5 out to 0.55 at every triangle corner.
    void drawBodyNormal();
};
