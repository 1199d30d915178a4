#include "Sphere.h"

#include <GL/gl.h>

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace {

constexpr float kRadius = 0.5f;
constexpr double kNormalLineScale = 1.1;  // normal lines end at radius 0.55

// The point at latitude phi and longitude theta; longitude grows from +X towards +Z.
glm::vec3 gridPoint(float latitude, float longitude) {
    const float ringRadius = kRadius * cosf(latitude);
    return {ringRadius * cosf(longitude), kRadius * sinf(latitude), ringRadius * sinf(longitude)};
}

struct GridCell {
    glm::vec3 a;  // lower latitude, near longitude
    glm::vec3 b;  // lower latitude, far longitude
    glm::vec3 c;  // upper latitude, near longitude
    glm::vec3 d;  // upper latitude, far longitude
};

// Rows from the south pole up, cells from longitude 0 on. Both angles are running sums; a
// cell's far edges are formed the same way as its neighbours' near edges, so shared corners
// agree bit for bit, and only the seam and the top latitude carry the accumulated rounding.
template <typename EmitCell>
void walkGridCells(EmitCell emitCell) {
    const int columns = Shape::m_segmentsX;
    const int rows = Shape::m_segmentsY;
    const float pi = glm::pi<float>();
    // formed in double and narrowed: for 3 to 60 cells the same as the float quotient
    const float longitudeStep = static_cast<float>((2.0 * static_cast<double>(pi)) /
                                                   static_cast<double>(static_cast<float>(columns)));
    const float latitudeStep = pi / static_cast<float>(rows);
    float latitude = -pi / 2.0f;
    for (int i = 0; i < rows; ++i) {
        const float latitudeTop = latitude + latitudeStep;
        float longitude = 0.0f;
        for (int j = 0; j < columns; ++j) {
            const float longitudeFar = longitude + longitudeStep;
            emitCell(GridCell{gridPoint(latitude, longitude), gridPoint(latitude, longitudeFar),
                              gridPoint(latitudeTop, longitude), gridPoint(latitudeTop, longitudeFar)});
            longitude = longitude + longitudeStep;
        }
        latitude = latitude + latitudeStep;
    }
}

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
    walkGridCells([this](const GridCell& cell) {
        // (B, A, D) and (A, C, D); a point of the sphere is its own normal, scaled to unit length
        const glm::vec3 corners[6] = {cell.b, cell.a, cell.d, cell.a, cell.c, cell.d};
        for (const glm::vec3& p : corners) {
            normalizeNormal(p.x, p.y, p.z);
            glVertex3f(p.x, p.y, p.z);
        }
    });
    glEnd();
}

void Sphere::drawBodyNormal() {
    glBegin(GL_LINES);
    walkGridCells([](const GridCell& cell) {
        const glm::vec3 starts[6] = {cell.a, cell.b, cell.d, cell.d, cell.c, cell.a};
        for (const glm::vec3& p : starts) {
            glVertex3f(p.x, p.y, p.z);
            glVertex3f(static_cast<float>(kNormalLineScale * p.x), static_cast<float>(kNormalLineScale * p.y),
                       static_cast<float>(kNormalLineScale * p.z));
        }
    });
    glEnd();
}
