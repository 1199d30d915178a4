#include "ColouredFrame.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "CanvasFrame.h"
#include "GeometrySink.h"
#include "PictureColours.h"
#include "RecordedPass.h"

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

// Every triangle of the surface's corners flat and unlit, each in the colour colourOf gives it
// from its place and its nine floats.
template <typename ColourOf>
void drawCornersFlat(const ColouredSurface& surface, ColourOf colourOf) {
    fillBothFacesWithoutOffset();
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    const std::size_t shown = surface.corners.size() / kFloatsPerTriangle;
    glBegin(GL_TRIANGLES);
    for (std::size_t i = 0; i < shown; ++i) {
        const float* corner = &surface.corners[i * kFloatsPerTriangle];
        const glm::vec3 colour = colourOf(i, corner);
        glColor3f(colour.r, colour.g, colour.b);
        for (int k = 0; k < 3; ++k) glVertex3f(corner[3 * k], corner[3 * k + 1], corner[3 * k + 2]);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}

}  // namespace

void collectCorners(Shape& shape, int segmentsX, int segmentsY, std::vector<float>& corners) {
    corners.clear();
    CornersInOrder collector(corners);
    glrecorder::interpretPass(shape, glrecorder::Pass::Surface, segmentsX, segmentsY, collector);
}

void drawOrderColours(const ColouredSurface& surface) {
    drawCornersFlat(surface,
                    [&surface](std::size_t index, const float*) { return orderColour(index, surface.triangles); });
}

double triangleSurfaceDistance(const PrimitiveKind& kind, const glm::dvec3& a, const glm::dvec3& b,
                               const glm::dvec3& c) {
    const glm::dvec3 centroid = (a + b + c) / 3.0;
    double largest = std::fabs(kind.signedDistance(centroid));
    for (const glm::dvec3* corner : {&a, &b, &c}) largest = std::max(largest, std::fabs(kind.signedDistance(*corner)));
    return largest;
}

void drawErrorColours(const ColouredSurface& surface) {
    // the cube for a type outside the catalog, as the canvas selects it
    const PrimitiveKind* named = primitiveKindOf(surface.shape.getType());
    const PrimitiveKind& kind = named ? *named : kPrimitiveKinds[0];
    drawCornersFlat(surface, [&kind](std::size_t, const float* corner) {
        const glm::dvec3 a(corner[0], corner[1], corner[2]);
        const glm::dvec3 b(corner[3], corner[4], corner[5]);
        const glm::dvec3 c(corner[6], corner[7], corner[8]);
        return errorColour(triangleSurfaceDistance(kind, a, b, c));
    });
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
