#include "Torus.h"

#include <GL/gl.h>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "AngleGrid.h"

namespace {

// The radii in the drawing's float: 0.15f is the float nearest 0.15, the spine radius is taken
// as their difference in float.
constexpr float kTubeRadius = static_cast<float>(Torus::Size::kTubeRadius);
constexpr float kOuterRadius = static_cast<float>(Torus::Size::kOuterRadius);
constexpr float kNormalLength = 0.1f;

// The tube's cross-section point at tube angle theta, before it is placed on the ring.
glm::vec4 tubePointAt(float tubeAngle) {
    const glm::mat4 identity(1.0f);
    const glm::vec3 tubeAxis(0.0f, 0.0f, 1.0f);
    const glm::vec4 tubePoint(kTubeRadius, 0.0f, 0.0f, 1.0f);
    return glm::rotate(identity, tubeAngle, tubeAxis) * tubePoint;
}

// Where one ring angle puts the cross-section, and the spine point there. Applied to a point,
// the move out to the spine acts first and the turn about Y second.
struct RingPlacement {
    glm::mat4 place;
    glm::vec4 spine;
};

RingPlacement ringPlacementAt(float ringAngle) {
    const glm::mat4 identity(1.0f);
    const glm::vec3 ringAxis(0.0f, 1.0f, 0.0f);
    const glm::vec4 origin(0.0f, 0.0f, 0.0f, 1.0f);
    const float spineRadius = kOuterRadius - kTubeRadius;
    const glm::mat4 toSpine = glm::translate(identity, glm::vec3(spineRadius, 0.0f, 0.0f));
    const glm::mat4 place = glm::rotate(identity, ringAngle, ringAxis) * toSpine;
    return {place, place * origin};
}

// Rows around the ring from +X, cells around the tube from its outermost point; a row's ring
// placement and a cell's tube point make each corner's point, and the placement's spine point
// goes with it. cornerOf(point, spine) prepares a corner; emitCell receives the cell's four.
template <typename CornerOf, typename EmitCell>
void walkTorusCells(CornerOf cornerOf, EmitCell emitCell) {
    const float fullTurn = 2.0f * glm::pi<float>();
    const AngleSteps ringAngles{0.0f, fullTurn / static_cast<float>(Shape::m_segmentsY), Shape::m_segmentsY};
    const AngleSteps tubeAngles{0.0f, fullTurn / static_cast<float>(Shape::m_segmentsX), Shape::m_segmentsX};
    walkAngleGrid(
        ringAngles, tubeAngles, [](float ringAngle) { return ringPlacementAt(ringAngle); },
        [](float tubeAngle) { return tubePointAt(tubeAngle); },
        [cornerOf](const RingPlacement& ring, const glm::vec4& tubePoint) {
            return cornerOf(ring.place * tubePoint, ring.spine);
        },
        emitCell);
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

namespace {

// A surface corner: the point and its unit normal, the normal being the offset from the spine.
struct SurfaceCorner {
    glm::vec4 point;
    glm::vec3 normal;
};

// A corner and the far end of its normal line, a tenth out along the unit normal.
struct NormalLine {
    glm::vec4 point;
    glm::vec4 end;
};

}  // namespace

void Torus::drawBody() {
    glBegin(GL_TRIANGLES);
    walkTorusCells(
        [](const glm::vec4& point, const glm::vec4& spine) {
            return SurfaceCorner{point, unitNormal(glm::vec3(point - spine))};
        },
        [](const GridCell<SurfaceCorner>& cell) {
            auto emit = [](const SurfaceCorner& corner) {
                glNormal3f(corner.normal.x, corner.normal.y, corner.normal.z);
                glVertex3d(corner.point.x, corner.point.y, corner.point.z);
            };
            // (D, B, A) and (C, D, A)
            emit(cell.d);
            emit(cell.b);
            emit(cell.a);
            emit(cell.c);
            emit(cell.d);
            emit(cell.a);
        });
    glEnd();
}

void Torus::drawBodyNormal() {
    glBegin(GL_LINES);
    walkTorusCells(
        [](const glm::vec4& point, const glm::vec4& spine) {
            // the offset has w = 0, so its normalised form is the unit normal
            const glm::vec4 normal = glm::normalize(point - spine);
            return NormalLine{point, point + normal * kNormalLength};
        },
        [](const GridCell<NormalLine>& cell) {
            auto emit = [](const NormalLine& line) {
                glVertex4fv(glm::value_ptr(line.point));
                glVertex4fv(glm::value_ptr(line.end));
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
