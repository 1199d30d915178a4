#include "Torus.h"

#include <GL/gl.h>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

constexpr float kTubeRadius = 0.15f;
constexpr float kOuterRadius = 0.5f;
constexpr float kNormalLength = 0.1f;

// One cell of the surface: its four corners and the spine points of its two ring angles. A
// corner's normal is its offset from the spine point of its own ring angle.
struct TorusCell {
    glm::vec4 spineNear;  // S0
    glm::vec4 a;          // ring angle phi, tube angle theta
    glm::vec4 b;          // phi, theta + step
    glm::vec4 spineFar;   // S1
    glm::vec4 c;          // phi + step, theta
    glm::vec4 d;          // phi + step, theta + step
};

TorusCell torusCell(float tubeAngle, float tubeAngleFar, float ringAngle, float ringAngleFar) {
    const glm::mat4 identity(1.0f);
    const glm::vec3 tubeAxis(0.0f, 0.0f, 1.0f);
    const glm::vec3 ringAxis(0.0f, 1.0f, 0.0f);
    const glm::vec4 tubePoint(kTubeRadius, 0.0f, 0.0f, 1.0f);
    const glm::vec4 origin(0.0f, 0.0f, 0.0f, 1.0f);
    const float spineRadius = kOuterRadius - kTubeRadius;

    const glm::vec4 t0 = glm::rotate(identity, tubeAngle, tubeAxis) * tubePoint;
    const glm::vec4 t1 = glm::rotate(identity, tubeAngleFar, tubeAxis) * tubePoint;
    // applied to a point, the move out to the spine acts first and the turn about Y second
    const glm::mat4 toSpine = glm::translate(identity, glm::vec3(spineRadius, 0.0f, 0.0f));
    const glm::mat4 placeNear = glm::rotate(identity, ringAngle, ringAxis) * toSpine;
    const glm::mat4 placeFar = glm::rotate(identity, ringAngleFar, ringAxis) * toSpine;
    return {placeNear * origin, placeNear * t0, placeNear * t1,
            placeFar * origin,  placeFar * t0,  placeFar * t1};
}

// Rows around the ring, cells around the tube; both angles are running sums, and a cell's far
// angles come from the same additions that advance them, so neighbouring cells share corners
// bit for bit and only the closing edges miss angle 0 by the accumulated rounding.
template <typename EmitCell>
void walkTorusCells(EmitCell emitCell) {
    const int tubeSegments = Shape::m_segmentsX;
    const int ringSegments = Shape::m_segmentsY;
    const float fullTurn = 2.0f * glm::pi<float>();
    const float tubeStep = fullTurn / static_cast<float>(tubeSegments);
    const float ringStep = fullTurn / static_cast<float>(ringSegments);
    float ringAngle = 0.0f;
    for (int i = 0; i < ringSegments; ++i) {
        float tubeAngle = 0.0f;
        for (int j = 0; j < tubeSegments; ++j) {
            emitCell(torusCell(tubeAngle, tubeAngle + tubeStep, ringAngle, ringAngle + ringStep));
            tubeAngle = tubeAngle + tubeStep;
        }
        ringAngle = ringAngle + ringStep;
    }
}

}  // namespace

void Torus::draw() {
    glPushMatrix();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    drawBody();
    glPopMatrix();
}

void Torus::drawNormal() {
    glPushMatrix();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    drawBodyNormal();
    glPopMatrix();
}

void Torus::drawBody() {
    glBegin(GL_TRIANGLES);
    walkTorusCells([this](const TorusCell& cell) {
        auto corner = [this](const glm::vec4& point, const glm::vec4& spine) {
            normalizeNormal(glm::vec3(point - spine));
            glVertex3d(point.x, point.y, point.z);
        };
        // (D, B, A) and (C, D, A)
        corner(cell.d, cell.spineFar);
        corner(cell.b, cell.spineNear);
        corner(cell.a, cell.spineNear);
        corner(cell.c, cell.spineFar);
        corner(cell.d, cell.spineFar);
        corner(cell.a, cell.spineNear);
    });
    glEnd();
}

void Torus::drawBodyNormal() {
    glBegin(GL_LINES);
    walkTorusCells([](const TorusCell& cell) {
        auto normalLine = [](const glm::vec4& point, const glm::vec4& spine) {
            // the offset has w = 0, so its normalised form is the unit normal
            const glm::vec4 normal = glm::normalize(point - spine);
            const glm::vec4 end = point + normal * kNormalLength;
            glVertex4fv(glm::value_ptr(point));
            glVertex4fv(glm::value_ptr(end));
        };
        normalLine(cell.a, cell.spineNear);
        normalLine(cell.b, cell.spineNear);
        normalLine(cell.d, cell.spineFar);
        normalLine(cell.d, cell.spineFar);
        normalLine(cell.c, cell.spineFar);
        normalLine(cell.a, cell.spineNear);
    });
    glEnd();
}
