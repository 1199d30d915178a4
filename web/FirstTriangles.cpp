#include "FirstTriangles.h"

#include <GL/gl.h>

using glrecorder::Call;
using glrecorder::GlFunction;

void FirstTriangles::send(Shape& shape) {
    if (limit < 0) {
        shape.draw();
        return;
    }
    verticesLeft = 3 * limit;
    inTriangles = false;
    const glrecorder::RecordingScope stepping(glrecorder::Mode::Discard, this);
    shape.draw();
}

void FirstTriangles::onCall(const Call& call) {
    switch (call.function) {
        case GlFunction::glBegin:
            inTriangles = static_cast<GLenum>(call.arguments[0]) == GL_TRIANGLES;
            break;
        case GlFunction::glEnd:
            inTriangles = false;
            break;
        case GlFunction::glNormal3f:
            // a normal comes before its vertex: one sent once the last vertex shown has gone is
            // for a triangle not shown
            if (inTriangles && verticesLeft == 0) return;
            break;
        case GlFunction::glVertex3f:
        case GlFunction::glVertex3d:
        case GlFunction::glVertex4fv:
            if (inTriangles) {
                if (verticesLeft == 0) return;
                --verticesLeft;
            }
            break;
        // every other call as it is; a call added to the list is named here by the build
        case GlFunction::glColor3f:
        case GlFunction::glPushMatrix:
        case GlFunction::glPopMatrix:
        case GlFunction::glLoadIdentity:
        case GlFunction::glMatrixMode:
        case GlFunction::glTranslatef:
        case GlFunction::glRotatef:
        case GlFunction::glScalef:
        case GlFunction::glViewport:
        case GlFunction::glClearColor:
        case GlFunction::glClear:
        case GlFunction::glLightfv:
        case GlFunction::glColorMaterial:
        case GlFunction::glEnable:
        case GlFunction::glDisable:
        case GlFunction::glPolygonOffset:
        case GlFunction::glFrontFace:
        case GlFunction::glShadeModel:
        case GlFunction::glPolygonMode:
        case GlFunction::glFlush:
        case GlFunction::glFinish:
        case GlFunction::gluPerspective:
        case GlFunction::gluLookAt:
        case GlFunction::glCullFace:
            break;
    }
    next.onCall(call);
}
