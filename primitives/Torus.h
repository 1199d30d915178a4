#pragma once
#include "Shape.h"

// Outer radius 0.5, tube radius 0.15, generated about +Y with its spine in the XZ plane and
// turned 90 degrees about X when drawn, so in model space its axis is +Z; counter-clockwise
// seen from outside. m_segmentsX cuts the tube's cross-section, m_segmentsY the ring.
class Torus final : public Shape {
public:
    // Its dimensions, read by the drawing (in float) and by the exact surface (IdealSurface.cpp).
    struct Size {
        static constexpr double kOuterRadius = 0.5;
        static constexpr double kTubeRadius = 0.15;
        static constexpr double kSpineRadius = kOuterRadius - kTubeRadius;  // 0.35 exactly
    };

    OBJ_TYPE getType() override { return SHAPE_TORUS; }
    void draw() override;
    void drawNormal() override;

    void drawBody();
    // Lines 0.1 long along the surface normal from every triangle corner.
    void drawBodyNormal();
};
