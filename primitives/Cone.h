#pragma once
#include "Shape.h"

// Base radius 0.5 at y = -0.5, apex at y = 0.5, axis +Y; counter-clockwise seen from outside.
// m_segmentsX cells around the axis, m_segmentsY rows from the base up to the apex.
class Cone final : public Shape {
public:
    // Its dimensions, read by the drawing (in float) and by the exact surface (IdealSurface.cpp).
    struct Size {
        static constexpr double kBaseRadius = 0.5;
        static constexpr double kHeight = 1.0;
    };

    OBJ_TYPE getType() override { return SHAPE_CONE; }
    void draw() override;
    void drawNormal() override;

    void drawBody();
    // The base disc in the plane y = 0 of the caller's frame, facing -Y.
    void drawCap();
    // Lines 0.1 long along the slope normal from every lower-rim point of every row.
    void drawBodyNormal();
    // Lines 0.1 long straight down from the base's centre and rim points.
    void drawCapNormal();
};
