#include "Cylinder.h"

#include <GL/gl.h>

#include "FanCap.h"
#include "QuotientInDouble.h"
#include "RimStepping.h"

namespace {

// The size in the drawing's float, exact as 0.5 is; the height stays double for the row step.
constexpr float kRadius = static_cast<float>(Cylinder::Size::kRadius);
constexpr float kHalfHeight = static_cast<float>(Cylinder::Size::kHeight / 2.0);
constexpr float kCapNormalLength = 0.1f;
constexpr double kBodyNormalScale = 1.1;  // the body's normal lines end at radius 0.55

CapFacing facingOf(bool isBottom) { return isBottom ? CapFacing::Down : CapFacing::Up; }

// The outer end of a body normal line, at 1.1 times the rim point.
RimPoint outerEnd(RimPoint p) {
    return {static_cast<float>(kBodyNormalScale * p.x), static_cast<float>(kBodyNormalScale * p.z)};
}

// The body's cells row by row. The rim is not reset between rows: each row goes on stepping
// from where the previous one stopped, so the rows' rims drift apart by accumulated rounding
// and only the first row's rim is the caps'. A prepared point is handed on across rows too.
// prepare(rim point) prepares a point; emitCell receives the prepared earlier and later points
// of the cell and its two heights.
template <typename Prepare, typename EmitCell>
void walkBodyCells(Prepare prepare, EmitCell emitCell) {
    const int sectors = Shape::m_segmentsX;
    const int rows = Shape::m_segmentsY;
    const RimStep step = rimStepFor(sectors);
    const float rowHeight = quotientInDouble(Cylinder::Size::kHeight, rows);
    RimPoint p{kRadius, 0.0f};
    auto preparedP = prepare(p);
    float y = -kHalfHeight;
    for (int i = 0; i < rows; ++i) {
        const float yTop = y + rowHeight;
        for (int j = 0; j < sectors; ++j) {
            const RimPoint q = nextRimPoint(p, step);
            const auto preparedQ = prepare(q);
            emitCell(preparedP, preparedQ, y, yTop);
            p = q;
            preparedP = preparedQ;
        }
        // running sum, not i * h: the top ring lands a few ulps off 0.5, while the top cap
        // sits at exactly 0.5
        y = y + rowHeight;
    }
}

// A body rim point and its horizontal outward unit normal.
struct BodyPoint {
    RimPoint rim;
    glm::vec3 normal;
};

// A body rim point and the outer end of its normal line.
struct RadialLine {
    RimPoint rim;
    RimPoint outer;
};

}  // namespace

void Cylinder::draw() {
    glPushMatrix();
    glTranslatef(0.0f, kHalfHeight, 0.0f);
    drawCap(false);
    glPopMatrix();
    drawBody();
    glPushMatrix();
    glTranslatef(0.0f, -kHalfHeight, 0.0f);
    drawCap(true);
    glPopMatrix();
}

void Cylinder::drawNormal() {
    glPushMatrix();
    glTranslatef(0.0f, kHalfHeight, 0.0f);
    drawCapNormal(false);
    glPopMatrix();
    drawBodyNormal();
    glPushMatrix();
    glTranslatef(0.0f, -kHalfHeight, 0.0f);
    drawCapNormal(true);
    glPopMatrix();
}

void Cylinder::drawCap(bool isBottom) { drawFanCap(m_segmentsX, kRadius, facingOf(isBottom)); }

void Cylinder::drawBody() {
    glBegin(GL_TRIANGLES);
    walkBodyCells(
        [](RimPoint r) {
            return BodyPoint{r, unitNormal(glm::vec3(r.x, 0.0f, r.z))};
        },
        [](const BodyPoint& p, const BodyPoint& q, float y, float yTop) {
            auto vertex = [](const BodyPoint& point, float height) {
                glNormal3f(point.normal.x, point.normal.y, point.normal.z);
                glVertex3f(point.rim.x, height, point.rim.z);
            };
            // (q top, q bottom, p bottom) and (p top, q top, p bottom), each vertex
            // after its horizontal outward normal
            vertex(q, yTop);
            vertex(q, y);
            vertex(p, y);
            vertex(p, yTop);
            vertex(q, yTop);
            vertex(p, y);
        });
    glEnd();
}

void Cylinder::drawCapNormal(bool isBottom) {
    drawFanCapNormals(m_segmentsX, kRadius, kCapNormalLength, facingOf(isBottom));
}

void Cylinder::drawBodyNormal() {
    glBegin(GL_LINES);
    walkBodyCells(
        [](RimPoint r) {
            return RadialLine{r, outerEnd(r)};
        },
        [](const RadialLine& p, const RadialLine& q, float y, float yTop) {
            auto line = [](const RadialLine& radial, float height) {
                glVertex3f(radial.rim.x, height, radial.rim.z);
                glVertex3f(radial.outer.x, height, radial.outer.z);
            };
            line(p, y);
            line(q, y);
            line(q, yTop);
            line(q, yTop);
            line(p, yTop);
            line(p, y);
        });
    glEnd();
}
