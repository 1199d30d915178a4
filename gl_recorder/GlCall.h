#pragma once
// One GL or GLU call as the recorder keeps it: which entry point, and the numbers it was given.
// Every argument is held as a double: floats, ints and enumerants widen to it exactly, so the
// values are the ones sent, bit for bit.
#include <GL/gl.h>

namespace glrecorder {

// One enumerator per entry point the recorder defines, named as the entry point.
enum class GlFunction : unsigned char {
    glBegin,
    glEnd,
    glVertex3f,
    glVertex3d,
    glVertex4fv,
    glNormal3f,
    glColor3f,
    glPushMatrix,
    glPopMatrix,
    glLoadIdentity,
    glMatrixMode,
    glTranslatef,
    glRotatef,
    glScalef,
    glViewport,
    glClearColor,
    glClear,
    glLightfv,
    glColorMaterial,
    glEnable,
    glDisable,
    glPolygonOffset,
    glFrontFace,
    glShadeModel,
    glPolygonMode,
    glFlush,
    glFinish,
    gluPerspective,
    gluLookAt,
    glCullFace,  // last, so that the ones before keep their numbers
};

constexpr int kGlFunctionCount = static_cast<int>(GlFunction::glCullFace) + 1;

constexpr int kMaxArguments = 10;  // gluLookAt's nine is the most any call takes

struct Call {
    GlFunction function;
    int argumentCount;
    double arguments[kMaxArguments];  // array arguments as their elements
};

// How many values glLightfv reads for a parameter (GL_POSITION four, GL_SPOT_DIRECTION three, ...).
inline int lightValueCount(GLenum parameter) {
    switch (parameter) {
        case GL_AMBIENT:
        case GL_DIFFUSE:
        case GL_SPECULAR:
        case GL_POSITION:
            return 4;
        case GL_SPOT_DIRECTION:
            return 3;
        default:
            return 1;
    }
}

}  // namespace glrecorder
