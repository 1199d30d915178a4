#include "Cone.h"

#include <GL/gl.h>

#include <cmath>

#include <glm/glm.hpp>

#include "FanCap.h"
#include "QuotientInDouble.h"
#include "RimStepping.h"

namespace {

// The size in the drawing's float, exact as 0.5 is; the height stays double for the row step.
constexpr float kBaseRadius = static_cast<float>(Cone::Size::kBaseRadius);
constexpr float kHalfHeight = static_cast<float>(Cone::Size::kHeight / 2.0);
constexpr float kNormalLength = 0.1f;
// The half-angle at the apex, to five decimals: the angle whose tangent is 0.5, base radius
// over height.
constexpr double kHalfAngleDegrees = 26.56505;

// The slope of the side, radius over height: the tangent of the half-angle, in double, just
// under 0.5.
double sideSlope() { return std::tan(glm::radians(kHalfAngleDegrees)); }

// The vertical part of the normal at a rim point of radius r, r times the side slope: the
// normal (x, r * slope, z) is perpendicular to the side and leans up at the half-angle.
float slopeTerm(float radius, double slope) { return static_cast<float>(static_cast<double>(radius) * slope); }

float radiusOf(RimPoint p) { return std::sqrt(p.x * p.x + p.z * p.z); }

struct ConeRows {
    RimStep step;
    float rowHeight;
    float radiusDecrement;
    double sideSlope;
};

ConeRows coneRowsFor(int sectors, int rows) {
    return {rimStepFor(sectors), quotientInDouble(Cone::Size::kHeight, rows), quotientInDouble(kBaseRadius, rows),
            sideSlope()};
}

// A body rim point and its unit normal, which leans outward by the row's slope term.
struct SlopedPoint {
    RimPoint rim;
    glm::vec3 normal;
};

SlopedPoint slopedPoint(RimPoint p, float slope) { return {p, Shape::unitNormal(glm::vec3(p.x, slope, p.z))}; }

void sendSlopedVertex(const SlopedPoint& point, float height) {
    glNormal3f(point.normal.x, point.normal.y, point.normal.z);
    glVertex3f(point.rim.x, height, point.rim.z);
}

// A lower-rim point's normal line, from the point out along its unit normal a tenth long. The
// slope is taken from the point's own radius.
struct NormalLine {
    glm::vec3 start;
    glm::vec3 end;
};

NormalLine normalLineAt(float y, RimPoint p, double slope) {
    const glm::vec3 normal = glm::normalize(glm::vec3(p.x, slopeTerm(radiusOf(p), slope), p.z));
    const glm::vec3 start(p.x, y, p.z);
    return {start, start + normal * kNormalLength};
}

void sendNormalLine(const NormalLine& line) {
    glVertex3d(line.start.x, line.start.y, line.start.z);
    glVertex3d(line.end.x, line.end.y, line.end.z);
}

}  // namespace

void Cone::draw() {
    drawBody();
    glPushMatrix();
    glTranslatef(0.0f, -kHalfHeight, 0.0f);
    drawCap();
    glPopMatrix();
}

void Cone::drawNormal() {
    drawBodyNormal();
    glPushMatrix();
    glTranslatef(0.0f, -kHalfHeight, 0.0f);
    drawCapNormal();
    glPopMatrix();
}

void Cone::drawBody() {
    const int sectors = m_segmentsX;
    const int rows = m_segmentsY;
    const ConeRows cone = coneRowsFor(sectors, rows);
    float y = -kHalfHeight;
    float radius = kBaseRadius;
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < rows; ++i) {
        const float yTop = y + cone.rowHeight;
        const float radiusTop = radius - cone.radiusDecrement;
        // Both rims start afresh at angle 0 in every row. The slope terms come from the start
        // points and serve the whole row.
        const RimPoint lowerStart{radius, 0.0f};
        const RimPoint upperStart{radiusTop, 0.0f};
        const float slopeLow = slopeTerm(radiusOf(lowerStart), cone.sideSlope);
        const float slopeHigh = slopeTerm(radiusOf(upperStart), cone.sideSlope);
        SlopedPoint lower = slopedPoint(lowerStart, slopeLow);
        SlopedPoint upper = slopedPoint(upperStart, slopeHigh);
        for (int j = 0; j < sectors; ++j) {
            const SlopedPoint lowerNext = slopedPoint(nextRimPoint(lower.rim, cone.step), slopeLow);
            const SlopedPoint upperNext = slopedPoint(nextRimPoint(upper.rim, cone.step), slopeHigh);
            // (U1, L1, L0) and (U0, U1, L0). On the last row the upper rim has shrunk to within
            // rounding of the axis, so (U0, U1, L0) is a sliver and U0, U1 may get the zero
            // vector as normal.
            sendSlopedVertex(upperNext, yTop);
            sendSlopedVertex(lowerNext, y);
            sendSlopedVertex(lower, y);
            sendSlopedVertex(upper, yTop);
            sendSlopedVertex(upperNext, yTop);
            sendSlopedVertex(lower, y);
            lower = lowerNext;
            upper = upperNext;
        }
        y = y + cone.rowHeight;
        radius = radius - cone.radiusDecrement;
    }
    glEnd();
}

void Cone::drawCap() { drawFanCap(m_segmentsX, kBaseRadius, CapFacing::Down); }

void Cone::drawBodyNormal() {
    const int sectors = m_segmentsX;
    const int rows = m_segmentsY;
    const ConeRows cone = coneRowsFor(sectors, rows);
    // Unlike drawBody, the slope is taken from each stepped point's own radius, so it may differ
    // from the row's value in the last bits.
    float y = -kHalfHeight;
    float radius = kBaseRadius;
    glBegin(GL_LINES);
    for (int i = 0; i < rows; ++i) {
        RimPoint lower{radius, 0.0f};
        NormalLine lowerLine = normalLineAt(y, lower, cone.sideSlope);
        for (int j = 0; j < sectors; ++j) {
            const RimPoint lowerNext = nextRimPoint(lower, cone.step);
            const NormalLine lowerNextLine = normalLineAt(y, lowerNext, cone.sideSlope);
            sendNormalLine(lowerLine);
            sendNormalLine(lowerNextLine);
            lower = lowerNext;
            lowerLine = lowerNextLine;
        }
        y = y + cone.rowHeight;
        radius = radius - cone.radiusDecrement;
    }
    glEnd();
}

void Cone::drawCapNormal() { drawFanCapNormals(m_segmentsX, kBaseRadius, kNormalLength, CapFacing::Down); }
