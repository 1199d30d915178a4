#include "Sphere.h"

#include <GL/gl.h>

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace {

constexpr float kRadius = 0.5f;
constexpr double kNormalLineScale = 1.1;  // normal lines end at radius 0.55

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

// One cell's four corners, each as the emitting routine prepared it from the corner's point.
template <typename Corner>
struct GridCell {
    Corner a;  // lower latitude, near longitude
    Corner b;  // lower latitude, far longitude
    Corner c;  // upper latitude, near longitude
    Corner d;  // upper latitude, far longitude
};

// Rows from the south pole up, cells from longitude 0 on. Both angles are running sums; a
// cell's far edges are the very sums that advance the walk, so its far corners are bit for bit
// the next cell's near ones (and a row's upper ring the next row's lower ring): each is
// computed once and handed on. Only the seam and the top latitude carry the accumulated
// rounding. cornerOf(point) prepares a corner; emitCell receives the cell's four.
template <typename CornerOf, typename EmitCell>
void walkGridCells(CornerOf cornerOf, EmitCell emitCell) {
    const int columns = Shape::m_segmentsX;
    const int rows = Shape::m_segmentsY;
    const float pi = glm::pi<float>();
    // formed in double and narrowed: for 3 to 60 cells the same as the float quotient
    const float longitudeStep = static_cast<float>((2.0 * static_cast<double>(pi)) /
                                                   static_cast<double>(static_cast<float>(columns)));
    const float latitudeStep = pi / static_cast<float>(rows);
    float latitude = -pi / 2.0f;
    LatitudeRing lowerRing = latitudeRingAt(latitude);
    for (int i = 0; i < rows; ++i) {
        const float latitudeTop = latitude + latitudeStep;
        const LatitudeRing upperRing = latitudeRingAt(latitudeTop);
        float longitude = 0.0f;
        const LongitudeDirection start = longitudeDirectionAt(longitude);
        GridCell<decltype(cornerOf(glm::vec3()))> cell;
        cell.a = cornerOf(gridPoint(lowerRing, start));
        cell.c = cornerOf(gridPoint(upperRing, start));
        for (int j = 0; j < columns; ++j) {
            const float longitudeFar = longitude + longitudeStep;
            const LongitudeDirection far = longitudeDirectionAt(longitudeFar);
            cell.b = cornerOf(gridPoint(lowerRing, far));
            cell.d = cornerOf(gridPoint(upperRing, far));
            emitCell(cell);
            cell.a = cell.b;
            cell.c = cell.d;
            longitude = longitudeFar;
        }
        latitude = latitudeTop;
        lowerRing = upperRing;
    }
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
    walkGridCells(
        [](const glm::vec3& p) {
            return SurfaceCorner{p, unitNormal(p)};
        },
        [](const GridCell<SurfaceCorner>& cell) {
            // (B, A, D) and (A, C, D)
            const SurfaceCorner* corners[6] = {&cell.b, &cell.a, &cell.d, &cell.a, &cell.c, &cell.d};
            for (const SurfaceCorner* corner : corners) {
                glNormal3f(corner->normal.x, corner->normal.y, corner->normal.z);
                glVertex3f(corner->point.x, corner->point.y, corner->point.z);
            }
        });
    glEnd();
}

void Sphere::drawBodyNormal() {
    glBegin(GL_LINES);
    walkGridCells(
        [](const glm::vec3& p) {
            const glm::vec3 outer(static_cast<float>(kNormalLineScale * p.x),
                                  static_cast<float>(kNormalLineScale * p.y),
                                  static_cast<float>(kNormalLineScale * p.z));
            return RadialLine{p, outer};
        },
        [](const GridCell<RadialLine>& cell) {
            const RadialLine* starts[6] = {&cell.a, &cell.b, &cell.d, &cell.d, &cell.c, &cell.a};
            for (const RadialLine* line : starts) {
                glVertex3f(line->point.x, line->point.y, line->point.z);
                glVertex3f(line->outer.x, line->outer.y, line->outer.z);
            }
        });
    glEnd();
}
