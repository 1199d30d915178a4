/*
 * Fills a surface in one of two ways: flat and unlit from a list of corners collected beforehand,
 * or through the shape's own draw(), run once for the front faces and once for the back ones. Both
 * start from the same fill state and afterwards put back the lighting or culling they switched.
 */
#include "ColouredPasses.h"

#include <GL/gl.h>

#include "PictureColours.h"

namespace {

// Both faces filled, whatever a wireframe pass left, and pushed back behind the lines.
void fillBothFaces() {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

}  // namespace

void OrderColouredPass::draw(Shape&) {
    fillBothFaces();
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    const std::size_t count = triangleCount();
    glBegin(GL_TRIANGLES);
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 colour = orderColour(i, count);
        glColor3f(colour.r, colour.g, colour.b);
        // Triangle 2 starts at float 18, so its corner k = 1 is read from floats 21 to 23.
        const float* corner = &corners[i * kFloatsPerTriangle];
        for (int k = 0; k < 3; ++k) glVertex3f(corner[3 * k], corner[3 * k + 1], corner[3 * k + 2]);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}

void FacingColouredPass::draw(Shape& shape) {
    fillBothFaces();
    glEnable(GL_CULL_FACE);
    struct Facing {
        GLenum culled;
        const NamedColour& colour;
    };
    // The culled side is the one left out, so GL_BACK goes with the front colour.
    const Facing facings[] = {{GL_BACK, kFrontFaceColour}, {GL_FRONT, kBackFaceColour}};
    for (const Facing& facing : facings) {
        glCullFace(facing.culled);
        glColor3f(facing.colour.rgb.r, facing.colour.rgb.g, facing.colour.rgb.b);
        shape.draw();
    }
    glDisable(GL_CULL_FACE);
}
