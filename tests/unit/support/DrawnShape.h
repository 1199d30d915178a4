#pragma once
// A stand-in primitive that draws the triangles and lines it is given, as a primitive draws: one
// GL_TRIANGLES block, each corner's normal (glNormal3f) before its vertex (glVertex3d, so that a
// position keeps every bit of its double), then one GL_LINES block of the line ends. A test
// alters what a primitive sent, draws it again through this, and reads it back as the product
// does, through the call interpreter.
#include <GL/gl.h>

#include <vector>

#include <glm/glm.hpp>

#include "SentGeometry.h"
#include "Shape.h"

namespace testsupport {

struct Corner {
    glm::dvec3 position;  // in model space
    glm::dvec3 normal;    // the normal current when it was sent; sent again as float
};

class DrawnShape final : public Shape {
public:
    std::vector<Corner> corners;       // three a triangle, in order
    std::vector<glm::dvec3> lineEnds;  // two a line, in order

    OBJ_TYPE getType() override { return SHAPE_CUBE; }

    void draw() override {
        glBegin(GL_TRIANGLES);
        for (const Corner& corner : corners) {
            glNormal3f(float(corner.normal.x), float(corner.normal.y), float(corner.normal.z));
            glVertex3d(corner.position.x, corner.position.y, corner.position.z);
        }
        glEnd();
    }

    void drawNormal() override {
        glBegin(GL_LINES);
        for (const glm::dvec3& end : lineEnds) glVertex3d(end.x, end.y, end.z);
        glEnd();
    }
};

// What shape draws at counts (x, y), read back in model space, to be drawn again by a DrawnShape.
inline DrawnShape drawnCopyOf(Shape& shape, int segmentsX, int segmentsY) {
    DrawnShape copy;  // first: constructing a primitive sets the shared counts to 10 and 10
    shape.setSegments(segmentsX, segmentsY);
    const glrecorder::SentGeometry surface = glrecorder::sentGeometryOf([&] { shape.draw(); });
    for (const glrecorder::Triangle& t : glrecorder::trianglesOf(surface)) {
        for (const glrecorder::SentVertex* corner : t.corner)
            copy.corners.push_back({corner->position, corner->normal});
    }
    const glrecorder::SentGeometry normalLines = glrecorder::sentGeometryOf([&] { shape.drawNormal(); });
    for (const glrecorder::Segment& s : glrecorder::segmentsOf(normalLines)) {
        copy.lineEnds.push_back(s.from);
        copy.lineEnds.push_back(s.to);
    }
    return copy;
}

}  // namespace testsupport
