#pragma once
// The canvas's frame with its filled pass coloured to show how the surface is sent: by the order
// of the triangles, or by the way each faces the eye. The axes, normal lines and wireframe stay
// the canvas's. The coloured surface is drawn without the canvas's polygon offset, which pushes
// each triangle back by its own slope: along a silhouette that lets a triangle facing away win
// over the one in front of it, a fringe of the wrong colour. The wireframe, drawn after it, is
// pulled forward instead.
#include <cstddef>
#include <vector>

#include "FrameSettings.h"
#include "Shape.h"

// What the filled pass is coloured with.
class ColouredSurface {
public:
    virtual void draw(Shape& shape) = 0;

protected:
    ~ColouredSurface() = default;
};

// Every triangle flat and unlit in the colour of its place in the order it was sent. The
// triangles come as they were sent: nine floats each, the three corners' x, y and z.
class OrderColours : public ColouredSurface {
public:
    static constexpr std::size_t kFloatsPerTriangle = 9;

    explicit OrderColours(const std::vector<float>& corners) : corners(corners) {}
    void draw(Shape& shape) override;
    std::size_t triangleCount() const { return corners.size() / kFloatsPerTriangle; }

private:
    const std::vector<float>& corners;
};

// The primitive's own triangles, lit as in the canvas, those facing the eye in one colour and
// those facing away in another; GL tells them apart by their winding on the screen.
class FacingColours : public ColouredSurface {
public:
    void draw(Shape& shape) override;
};

// Clear, shading, rotation and scale, the axes and the normal lines as the canvas draws them,
// then the coloured surface, then the wireframe over it.
void drawColouredFrame(const FrameSettings& settings, Shape& shape, ColouredSurface& surface);
