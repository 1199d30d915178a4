#pragma once
// The canvas's frame, knowing no toolkit: the set-up of a new context and the sequence every
// frame runs over the selected primitive. The viewer's canvas calls it in its window's context;
// gaveron-mesh render calls it through the recorder into an offscreen context of its own, so
// both draw the same calls.
#include <glm/glm.hpp>

#include "FrameSettings.h"
#include "Shape.h"

namespace frame {

// Where the canvas's eye and light are; nothing moves them.
inline constexpr glm::vec3 kCameraEye{0.0f, 0.0f, 3.0f};

// Viewport and camera for a canvas of this size, clear colour, the light at the eye, colour
// material, depth test and polygon offset. Run once for a new context and again after every
// change of its size: setViewport, updateCamera, then setUpLightAndDepth.
void setUpContext(int width, int height, glm::vec3 cameraEye);

// The viewport over the whole canvas.
void setViewport(int width, int height);

// What a new context needs after its viewport and camera: clear colour, the light at the eye,
// colour material, depth test, polygon offset and front faces.
void setUpLightAndDepth(glm::vec3 cameraEye);

// The perspective of the canvas and the view from the eye towards the origin, both in the
// projection matrix; leaves the matrix mode at GL_PROJECTION.
void updateCamera(int width, int height, glm::vec3 cameraEye);

// How the filled pass has the primitive send its triangles: the whole of draw(), as the viewer
// and render draw it, unless the program drawing the frame shows only part of the surface (the
// page's step-through passes on its first triangles alone).
class SurfaceSender {
public:
    virtual void send(Shape& shape) = 0;

protected:
    ~SurfaceSender() = default;
};

// shape.draw(), every triangle of it.
SurfaceSender& wholeSurface();

// One frame: clear, shading, the scene's rotation and scale, the axes, then the passes.
void draw(const FrameSettings& settings, Shape& shape, SurfaceSender& surface = wholeSurface());

// Clear, shading, and the scene's rotation and scale loaded into the modelview matrix: what
// comes before anything is drawn.
void beginFrame(const FrameSettings& settings);

// The three unit axes, red X, green Y and blue Z, unlit.
void drawAxis();

// The passes the settings ask for, in their fixed order, on a copy of the modelview matrix.
void drawScene(const FrameSettings& settings, Shape& shape, SurfaceSender& surface = wholeSurface());

// The passes one by one, each in the state the primitives are drawn in.
void drawNormalPass(Shape& shape);     // unlit red lines
void drawWireframePass(Shape& shape);  // unlit yellow lines, front and back faces
// lit grey front faces, pushed back behind the lines, sent as surface sends them
void drawFilledPass(Shape& shape, SurfaceSender& surface = wholeSurface());

}  // namespace frame
