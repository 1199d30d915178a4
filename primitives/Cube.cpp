#include "Cube.h"

#include <GL/gl.h>

namespace {

// The size in the drawing's float, exact as 1 and 0.5 are.
constexpr float kEdge = static_cast<float>(Cube::Size::kEdge);
constexpr float kHalfEdge = static_cast<float>(Cube::Size::kEdge / 2.0);

struct FacePlacement {
    float translation[3];
    float angle;  // degrees; 0 means the face is not turned
    float axis[3];
};

// Each placement turns face-space +Z to the face's outward side, then moves the face out.
constexpr FacePlacement kFaces[] = {
    {{0.0f, 0.0f, kHalfEdge}, 0.0f, {0.0f, 0.0f, 0.0f}},     // +Z
    {{kHalfEdge, 0.0f, 0.0f}, 90.0f, {0.0f, 1.0f, 0.0f}},    // +X
    {{0.0f, 0.0f, -kHalfEdge}, 180.0f, {0.0f, 1.0f, 0.0f}},  // -Z
    {{-kHalfEdge, 0.0f, 0.0f}, 270.0f, {0.0f, 1.0f, 0.0f}},  // -X
    {{0.0f, kHalfEdge, 0.0f}, 270.0f, {1.0f, 0.0f, 0.0f}},   // +Y
    {{0.0f, -kHalfEdge, 0.0f}, 90.0f, {1.0f, 0.0f, 0.0f}},   // -Y
};

constexpr double kNormalLength = 0.1;

template <typename DrawFace>
void drawEachFace(DrawFace drawFace) {
    for (const FacePlacement& face : kFaces) {
        glPushMatrix();
        glTranslatef(face.translation[0], face.translation[1], face.translation[2]);
        if (face.angle != 0.0f) glRotatef(face.angle, face.axis[0], face.axis[1], face.axis[2]);
        drawFace();
        glPopMatrix();
    }
}

// The grid of one face, column by column, each column's rows from bottom to top. A cell's near
// edge is -0.5 + index * size and its far edge near + size, so two cells may place the edge
// they share a unit in the last place apart.
template <typename EmitCell>
void walkFaceCells(EmitCell emitCell) {
    const int columns = Shape::m_segmentsX;
    const int rows = Shape::m_segmentsY;
    const float cellWidth = kEdge / static_cast<float>(columns);
    const float cellHeight = kEdge / static_cast<float>(rows);
    for (int i = 0; i < columns; ++i) {
        const float x0 = -kHalfEdge + static_cast<float>(i) * cellWidth;
        const float x1 = x0 + cellWidth;
        for (int j = 0; j < rows; ++j) {
            const float y0 = -kHalfEdge + static_cast<float>(j) * cellHeight;
            const float y1 = y0 + cellHeight;
            emitCell(x0, x1, y0, y1);
        }
    }
}

}  // namespace

void Cube::draw() {
    drawEachFace([this] { drawCubeFace(); });
}

void Cube::drawNormal() {
    drawEachFace([this] { drawCubeFaceNormal(); });
}

void Cube::drawCubeFace() {
    glBegin(GL_TRIANGLES);
    walkFaceCells([](float x0, float x1, float y0, float y1) {
        glNormal3f(0.0f, 0.0f, 1.0f);
        glVertex3d(x0, y0, 0.0);
        glVertex3d(x1, y0, 0.0);
        glVertex3d(x1, y1, 0.0);
        glNormal3f(0.0f, 0.0f, 1.0f);
        glVertex3d(x1, y1, 0.0);
        glVertex3d(x0, y1, 0.0);
        glVertex3d(x0, y0, 0.0);
    });
    glEnd();
}

void Cube::drawCubeFaceNormal() {
    glBegin(GL_LINES);
    walkFaceCells([](float x0, float x1, float y0, float y1) {
        // one line from each triangle vertex of the cell, in drawCubeFace's order
        const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x1, y1}, {x0, y1}, {x0, y0}};
        for (const auto& corner : corners) {
            glVertex3d(corner[0], corner[1], 0.0);
            glVertex3d(corner[0], corner[1], kNormalLength);
        }
    });
    glEnd();
}
