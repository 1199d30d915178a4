#pragma once
// Filled passes that colour what the canvas shades grey, for pictures that show how a surface is
// sent: in the frame they take the place of the lit grey pass, after the same axes, normal lines
// and wireframe.
#include <cstddef>
#include <vector>

#include "CanvasFrame.h"

// Every triangle flat and unlit in the colour of its place in the order it was sent. The
// triangles come as they were sent: nine floats each, the three corners' x, y and z.
class OrderColouredPass : public frame::FilledPass {
public:
    explicit OrderColouredPass(const std::vector<float>& corners) : corners(corners) {}
    void draw(Shape& shape) override;
    std::size_t triangleCount() const { return corners.size() / kFloatsPerTriangle; }

    static constexpr std::size_t kFloatsPerTriangle = 9;

private:
    const std::vector<float>& corners;
};

// The primitive's own triangles, lit as in the canvas, those facing the eye in one colour and
// those facing away in another; GL tells them apart by their winding on the screen.
class FacingColouredPass : public frame::FilledPass {
public:
    void draw(Shape& shape) override;
};
