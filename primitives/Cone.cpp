#include "Cone.h"

#include <GL/gl.h>

#include <cmath>

#include <glm/glm.hpp>

#include "RimStepping.h"

namespace {

constexpr float kBaseRadius = 0.5f;
constexpr float kHalfHeight = 0.5f;
constexpr float kNormalLength = 0.1f;
// The angle whose tangent is 0.5, base radius over height, to five decimals.
constexpr double kSlopeAngleDegrees = 26.56505;

// A quotient formed in double from the count and narrowed.
float perRow(double amount, int rows) {
    return static_cast<float>(amount / static_cast<double>(static_cast<float>(rows)));
}

// The vertical part of the normal at a rim point of radius r: the normal (x, slope, z) then
// leans outward and upward at the slope angle, so slope is about half the radius.
float slopeTerm(float radius, double slopeFactor) {
    return static_cast<float>(static_cast<double>(radius) * slopeFactor);
}

float radiusOf(RimPoint p) { return std::sqrt(p.x * p.x + p.z * p.z); }

struct ConeRows {
    RimStep step;
    float rowHeight;
    float radiusDecrement;
    double slopeFactor;
};

ConeRows coneRowsFor(int sectors, int rows) {
    return {rimStepFor(sectors), perRow(1.0, rows), perRow(kBaseRadius, rows),
            std::tan(glm::radians(kSlopeAngleDegrees))};
}

void conicalVertex(float height, RimPoint p) { glVertex3f(p.x, height, p.z); }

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
        RimPoint lower{radius, 0.0f};
        RimPoint upper{radiusTop, 0.0f};
        const float slopeLow = slopeTerm(radiusOf(lower), cone.slopeFactor);
        const float slopeHigh = slopeTerm(radiusOf(upper), cone.slopeFactor);
        for (int j = 0; j < sectors; ++j) {
            const RimPoint lowerNext = nextRimPoint(lower, cone.step);
            const RimPoint upperNext = nextRimPoint(upper, cone.step);
            // (U1, L1, L0) and (U0, U1, L0). On the last row the upper rim has shrunk to within
            // rounding of the axis, so (U0, U1, L0) is a sliver and U0, U1 may get the zero
            // vector as normal.
            normalizeNormal(upperNext.x, slopeHigh, upperNext.z);
            conicalVertex(yTop, upperNext);
            normalizeNormal(lowerNext.x, slopeLow, lowerNext.z);
            conicalVertex(y, lowerNext);
            normalizeNormal(lower.x, slopeLow, lower.z);
            conicalVertex(y, lower);
            normalizeNormal(upper.x, slopeHigh, upper.z);
            conicalVertex(yTop, upper);
            normalizeNormal(upperNext.x, slopeHigh, upperNext.z);
            conicalVertex(yTop, upperNext);
            normalizeNormal(lower.x, slopeLow, lower.z);
            conicalVertex(y, lower);
            lower = lowerNext;
            upper = upperNext;
        }
        y = y + cone.rowHeight;
        radius = radius - cone.radiusDecrement;
    }
    glEnd();
}

void Cone::drawCap() {
    glBegin(GL_TRIANGLES);
    // rim stepped from (0.5, 0) like the body's lowest rim, so the two meet bit for bit
    walkRim(m_segmentsX, {kBaseRadius, 0.0f}, [](RimPoint p, RimPoint q) {
        glNormal3f(0.0f, -1.0f, 0.0f);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3f(p.x, 0.0f, p.z);
        glVertex3f(q.x, 0.0f, q.z);
    });
    glEnd();
}

void Cone::drawBodyNormal() {
    const int sectors = m_segmentsX;
    const int rows = m_segmentsY;
    const ConeRows cone = coneRowsFor(sectors, rows);
    // Unlike drawBody, the slope is taken from each stepped point's own radius, so it may differ
    // from the row's value in the last bits.
    auto normalLine = [&cone](float y, RimPoint p) {
        const glm::vec3 normal = glm::normalize(glm::vec3(p.x, slopeTerm(radiusOf(p), cone.slopeFactor), p.z));
        const glm::vec3 start(p.x, y, p.z);
        const glm::vec3 end = start + normal * kNormalLength;
        glVertex3d(start.x, start.y, start.z);
        glVertex3d(end.x, end.y, end.z);
    };
    float y = -kHalfHeight;
    float radius = kBaseRadius;
    glBegin(GL_LINES);
    for (int i = 0; i < rows; ++i) {
        RimPoint lower{radius, 0.0f};
        for (int j = 0; j < sectors; ++j) {
            const RimPoint lowerNext = nextRimPoint(lower, cone.step);
            normalLine(y, lower);
            normalLine(y, lowerNext);
            lower = lowerNext;
        }
        y = y + cone.rowHeight;
        radius = radius - cone.radiusDecrement;
    }
    glEnd();
}

void Cone::drawCapNormal() {
    glBegin(GL_LINES);
    walkRim(m_segmentsX, {kBaseRadius, 0.0f}, [](RimPoint p, RimPoint q) {
        const RimPoint starts[] = {{0.0f, 0.0f}, p, q};
        for (const RimPoint& start : starts) {
            glVertex3f(start.x, 0.0f, start.z);
            glVertex3f(start.x, -kNormalLength, start.z);
        }
    });
    glEnd();
}
