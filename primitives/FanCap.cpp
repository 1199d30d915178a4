/*
 * Draws a flat disc, or its normal lines, by stepping once around the rim and emitting each sector
 * complete, so nothing is carried from one sector to the next.
 */
#include "FanCap.h"

#include <GL/gl.h>

#include "RimStepping.h"

void drawFanCap(int sectors, float radius, CapFacing facing) {
    glBegin(GL_TRIANGLES);
    walkRim(sectors, {radius, 0.0f}, [facing](RimPoint p, RimPoint q) {
        // With q a step from p towards +Z, the order centre, p, q is counter-clockwise seen from
        // below; swapping the first two turns the triangle to face up.
        if (facing == CapFacing::Down) {
            glNormal3f(0.0f, -1.0f, 0.0f);
            glVertex3f(0.0f, 0.0f, 0.0f);
            glVertex3f(p.x, 0.0f, p.z);
        } else {
            glNormal3f(0.0f, 1.0f, 0.0f);
            glVertex3f(p.x, 0.0f, p.z);
            glVertex3f(0.0f, 0.0f, 0.0f);
        }
        glVertex3f(q.x, 0.0f, q.z);
    });
    glEnd();
}

void drawFanCapNormals(int sectors, float radius, float length, CapFacing facing) {
    const float outward = facing == CapFacing::Down ? -length : length;
    glBegin(GL_LINES);
    walkRim(sectors, {radius, 0.0f}, [outward](RimPoint p, RimPoint q) {
        // from the centre, then from both rim points
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3f(0.0f, outward, 0.0f);
        glVertex3f(p.x, 0.0f, p.z);
        glVertex3f(p.x, outward, p.z);
        glVertex3f(q.x, 0.0f, q.z);
        glVertex3f(q.x, outward, q.z);
    });
    glEnd();
}
