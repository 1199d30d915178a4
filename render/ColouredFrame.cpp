#include "ColouredFrame.h"

#include <GL/gl.h>

#include "CanvasFrame.h"
#include "PictureColours.h"

namespace {

// A back face must be nearer than the front face at a pixel by more than this many of the depth
// buffer's steps to show: ties along shared edges go to the front face, while a facet that winds
// the wrong way lies nearer by the thickness of the shape, hundreds of thousands of steps.
constexpr GLfloat kBackFaceDepthSteps = 4.0f;

// The canvas's polygon offset, pushing filled polygons back; the coloured wireframe uses its
// opposite.
constexpr GLfloat kCanvasOffset = 1.0f;

void fillBothFacesWithoutOffset() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

}  // namespace

void drawOrderColours(Shape&, const std::vector<float>& corners) {
    fillBothFacesWithoutOffset();
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    const std::size_t count = corners.size() / kFloatsPerTriangle;
    glBegin(GL_TRIANGLES);
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 colour = orderColour(i, count);
        glColor3f(colour.r, colour.g, colour.b);
        const float* corner = &corners[i * kFloatsPerTriangle];
        for (int k = 0; k < 3; ++k) glVertex3f(corner[3 * k], corner[3 * k + 1], corner[3 * k + 2]);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}

void drawFacingColours(Shape& shape, const std::vector<float>&) {
    fillBothFacesWithoutOffset();
    glEnable(GL_CULL_FACE);
    // the front faces first, then the back faces where they are clearly nearer
    glCullFace(GL_BACK);
    glColor3f(kFrontFaceColour.rgb.r, kFrontFaceColour.rgb.g, kFrontFaceColour.rgb.b);
    shape.draw();
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, kBackFaceDepthSteps);
    glColor3f(kBackFaceColour.rgb.r, kBackFaceColour.rgb.g, kBackFaceColour.rgb.b);
    shape.draw();
    glPolygonOffset(kCanvasOffset, kCanvasOffset);
    glDisable(GL_CULL_FACE);
}

void drawColouredFrame(const FrameSettings& settings, Shape& shape, const Colouring& colouring,
                       const std::vector<float>& corners) {
    frame::beginFrame(settings);
    frame::drawAxis();
    glPushMatrix();
    if (settings.normals) frame::drawNormalPass(shape);
    colouring.drawSurface(shape, corners);
    if (settings.wireframe) {
        glEnable(GL_POLYGON_OFFSET_LINE);
        glPolygonOffset(-kCanvasOffset, -kCanvasOffset);
        frame::drawWireframePass(shape);
        glPolygonOffset(kCanvasOffset, kCanvasOffset);
        glDisable(GL_POLYGON_OFFSET_LINE);
    }
    glPopMatrix();
}
