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

NormalLine normalLineAt(float y, RimPoint p, double slopeFactor) {
    const glm::vec3 normal = glm::normalize(glm::vec3(p.x, slopeTerm(radiusOf(p), slopeFactor), p.z));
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
        // points and serve the whole row. A cell's stepped points, with their normals, are the
        // next cell's current ones.
        const RimPoint lowerStart{radius, 0.0f};
        const RimPoint upperStart{radiusTop, 0.0f};
        const float slopeLow = slopeTerm(radiusOf(lowerStart), cone.slopeFactor);
        const float slopeHigh = slopeTerm(radiusOf(upperStart), cone.slopeFactor);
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
    // from the row's value in the last bits. A cell's stepped point carries the next cell's
    // first line.
    float y = -kHalfHeight;
    float radius = kBaseRadius;
    glBegin(GL_LINES);
    for (int i = 0; i < rows; ++i) {
        RimPoint lower{radius, 0.0f};
        NormalLine lowerLine = normalLineAt(y, lower, cone.slopeFactor);
        for (int j = 0; j < sectors; ++j) {
            const RimPoint lowerNext = nextRimPoint(lower, cone.step);
            const NormalLine lowerNextLine = normalLineAt(y, lowerNext, cone.slopeFactor);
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
