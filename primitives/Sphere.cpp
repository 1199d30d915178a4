#include "Sphere.h"

#include <GL/gl.h>

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include "AngleGrid.h"
#include "QuotientInDouble.h"

namespace {

constexpr float kRadius = static_cast<float>(Sphere::Size::kRadius);  // exact as 0.5 is
constexpr double kNormalLineScale = 1.1;                              // normal lines end at radius 0.55

// One latitude's circle: its radius about the axis and its height.
struct LatitudeRing {
    float radius;
    float y;
};

LatitudeRing latitudeRingAt(float latitude) { return {kRadius * cosf(latitude), kRadius * sinf(latitude)}; }

// The direction of one longitude in the XZ plane; longitude grows from +X towards +Z.
struct LongitudeDirection {
    float cosine;
    float sine;
};

LongitudeDirection longitudeDirectionAt(float longitude) { return {cosf(longitude), sinf(longitude)}; }

// The point at a latitude and a longitude on the sphere of radius 0.5.
glm::vec3 gridPoint(LatitudeRing ring, LongitudeDirection direction) {
    return {ring.radius * direction.cosine, ring.y, ring.radius * direction.sine};
}

// Rows from the south pole up, cells from longitude 0 on; a row's latitude ring and a cell's
// longitude direction make each corner's point. cornerOf(point) prepares a corner; emitCell
// receives the cell's four.
template <typename CornerOf, typename EmitCell>
void walkSphereCells(CornerOf cornerOf, EmitCell emitCell) {
    const float pi = glm::pi<float>();
    const AngleSteps latitudes{-pi / 2.0f, pi / static_cast<float>(Shape::m_segmentsY), Shape::m_segmentsY};
    const AngleSteps longitudes{0.0f, quotientInDouble(2.0 * static_cast<double>(pi), Shape::m_segmentsX),
                                Shape::m_segmentsX};
    walkAngleGrid(
        latitudes, longitudes, [](float latitude) { return latitudeRingAt(latitude); },
        [](float longitude) { return longitudeDirectionAt(longitude); },
        [cornerOf](LatitudeRing ring, LongitudeDirection direction) { return cornerOf(gridPoint(ring, direction)); },
        emitCell);
}

// A surface corner: a point of the sphere is its own normal, scaled to unit length.
struct SurfaceCorner {
    glm::vec3 point;
    glm::vec3 normal;
};

// A grid point and the outer end of its radial normal line, at 1.1 times the point.
struct RadialLine {
    glm::vec3 point;
    glm::vec3 outer;
};

}  // namespace

void Sphere::draw() {
    glPushMatrix();
    drawBody();
    glPopMatrix();
}

void Sphere::drawNormal() {
    glPushMatrix();
    drawBodyNormal();
    glPopMatrix();
}

void Sphere::drawBody() {
    glBegin(GL_TRIANGLES);
    walkSphereCells(
        [](const glm::vec3& p) {
            return SurfaceCorner{p, unitNormal(p)};
        },
        [](const GridCell<SurfaceCorner>& cell) {
            auto emit = [](const SurfaceCorner& corner) {
                glNormal3f(corner.normal.x, corner.normal.y, corner.normal.z);
                glVertex3f(corner.point.x, corner.point.y, corner.point.z);
            };
            // (B, A, D) and (A, C, D)
            emit(cell.b);
            emit(cell.a);
            emit(cell.d);
            emit(cell.a);
            emit(cell.c);
            emit(cell.d);
        });
    glEnd();
}

void Sphere::drawBodyNormal() {
    glBegin(GL_LINES);
    walkSphereCells(
        [](const glm::vec3& p) {
            const glm::vec3 outer(static_cast<float>(kNormalLineScale * p.x),
                                  static_cast<float>(kNormalLineScale * p.y),
                                  static_cast<float>(kNormalLineScale * p.z));
            return RadialLine{p, outer};
        },
        [](const GridCell<RadialLine>& cell) {
            auto emit = [](const RadialLine& line) {
                glVertex3f(line.point.x, line.point.y, line.point.z);
                glVertex3f(line.outer.x, line.outer.y, line.outer.z);
            };
            emit(cell.a);
            emit(cell.b);
            emit(cell.d);
            emit(cell.d);
            emit(cell.c);
            emit(cell.a);
        });
    glEnd();
}
