#include "ColouredFrame.h"

#include <GL/gl.h>

#include "CallInterpreter.h"
#include "CanvasFrame.h"
#include "GeometrySink.h"
#include "GlRecorder.h"
#include "PictureColours.h"

namespace {

// A back face must be nearer than the front face at a pixel by more than this many of the depth
// buffer's steps to show: ties along shared edges go to the front face, while a facet that winds
// the wrong way lies nearer by the thickness of the shape, hundreds of thousands of steps.
constexpr GLfloat kBackFaceDepthSteps = 4.0f;

// The canvas's polygon offset, pushing filled polygons back; the coloured wireframe uses its
// opposite.
constexpr GLfloat kCanvasOffset = 1.0f;

// The triangles a pass sends, in order, each corner placed in model space and narrowed to float.
class CornersInOrder final : public glrecorder::GeometrySink {
public:
    explicit CornersInOrder(std::vector<float>& corners) : corners(corners) {}

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        for (const glrecorder::SentVertex* corner : {&a, &b, &c}) {
            for (int axis = 0; axis < 3; ++axis) corners.push_back(static_cast<float>(corner->position[axis]));
        }
    }

private:
    std::vector<float>& corners;
};

void fillBothFacesWithoutOffset() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

}  // namespace

void collectCorners(Shape& shape, std::vector<float>& corners) {
    corners.clear();
    CornersInOrder collector(corners);
    glrecorder::CallInterpreter interpreter(collector);
    const glrecorder::RecordingScope collecting(glrecorder::Mode::Discard, &interpreter);
    shape.draw();
}

void drawOrderColours(const ColouredSurface& surface) {
    fillBothFacesWithoutOffset();
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    const std::size_t shown = surface.corners.size() / kFloatsPerTriangle;
    glBegin(GL_TRIANGLES);
    for (std::size_t i = 0; i < shown; ++i) {
        const glm::vec3 colour = orderColour(i, surface.triangles);
        glColor3f(colour.r, colour.g, colour.b);
        const float* corner = &surface.corners[i * kFloatsPerTriangle];
        for (int k = 0; k < 3; ++k) glVertex3f(corner[3 * k], corner[3 * k + 1], corner[3 * k + 2]);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}

void drawFacingColours(const ColouredSurface& surface) {
    fillBothFacesWithoutOffset();
    glEnable(GL_CULL_FACE);
    // the front faces first, then the back faces where they are clearly nearer
    glCullFace(GL_BACK);
    glColor3f(kFrontFaceColour.rgb.r, kFrontFaceColour.rgb.g, kFrontFaceColour.rgb.b);
    surface.sender.send(surface.shape);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, kBackFaceDepthSteps);
    glColor3f(kBackFaceColour.rgb.r, kBackFaceColour.rgb.g, kBackFaceColour.rgb.b);
    surface.sender.send(surface.shape);
    glPolygonOffset(kCanvasOffset, kCanvasOffset);
    glDisable(GL_CULL_FACE);
}

void drawColouredFrame(const FrameSettings& settings, const ColouredSurface& surface, const Colouring& colouring) {
    frame::beginFrame(settings);
    frame::drawAxis();
    glPushMatrix();
    if (settings.normals) frame::drawNormalPass(surface.shape);
    colouring.drawSurface(surface);
    if (settings.wireframe) {
        glEnable(GL_POLYGON_OFFSET_LINE);
        glPolygonOffset(-kCanvasOffset, -kCanvasOffset);
        frame::drawWireframePass(surface.shape);
        glPolygonOffset(kCanvasOffset, kCanvasOffset);
        glDisable(GL_POLYGON_OFFSET_LINE);
    }
    glPopMatrix();
}
