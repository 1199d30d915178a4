// The GL and GLU entry points the viewer calls, defined here so that a program linked with the
// recorder records each call instead of reaching a driver.
#include <GL/gl.h>
#include <GL/glu.h>

#include <initializer_list>

#include "GlRecorder.h"

namespace {

using glrecorder::ArgKind;
constexpr ArgKind N = ArgKind::Number;
constexpr ArgKind E = ArgKind::Enum;

void emit(const char* name, std::initializer_list<ArgKind> kinds, std::initializer_list<double> values) {
    glrecorder::record(name, static_cast<int>(values.size()), kinds.begin(), values.begin());
}

// How many values glLightfv reads for a parameter.
int lightValueCount(GLenum pname) {
    switch (pname) {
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

}  // namespace

extern "C" {

void glBegin(GLenum mode) { emit("glBegin", {ArgKind::PrimitiveMode}, {double(mode)}); }
void glEnd(void) { emit("glEnd", {}, {}); }

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { emit("glVertex3f", {N, N, N}, {x, y, z}); }
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) { emit("glVertex3d", {N, N, N}, {x, y, z}); }
void glVertex4fv(const GLfloat* v) { emit("glVertex4fv", {N, N, N, N}, {v[0], v[1], v[2], v[3]}); }
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { emit("glNormal3f", {N, N, N}, {x, y, z}); }
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { emit("glColor3f", {N, N, N}, {r, g, b}); }

void glPushMatrix(void) { emit("glPushMatrix", {}, {}); }
void glPopMatrix(void) { emit("glPopMatrix", {}, {}); }
void glLoadIdentity(void) { emit("glLoadIdentity", {}, {}); }
void glMatrixMode(GLenum mode) { emit("glMatrixMode", {E}, {double(mode)}); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { emit("glTranslatef", {N, N, N}, {x, y, z}); }
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { emit("glRotatef", {N, N, N, N}, {angle, x, y, z}); }
void glScalef(GLfloat x, GLfloat y, GLfloat z) { emit("glScalef", {N, N, N}, {x, y, z}); }

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    emit("glViewport", {N, N, N, N}, {double(x), double(y), double(width), double(height)});
}
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { emit("glClearColor", {N, N, N, N}, {r, g, b, a}); }
void glClear(GLbitfield mask) { emit("glClear", {ArgKind::ClearMask}, {double(mask)}); }

void glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    ArgKind kinds[glrecorder::kMaxArguments] = {E, E};
    double values[glrecorder::kMaxArguments] = {double(light), double(pname)};
    const int count = lightValueCount(pname);
    for (int i = 0; i < count; ++i) {
        kinds[2 + i] = N;
        values[2 + i] = params[i];
    }
    glrecorder::record("glLightfv", 2 + count, kinds, values);
}
void glColorMaterial(GLenum face, GLenum mode) { emit("glColorMaterial", {E, E}, {double(face), double(mode)}); }
void glEnable(GLenum cap) { emit("glEnable", {E}, {double(cap)}); }
void glDisable(GLenum cap) { emit("glDisable", {E}, {double(cap)}); }
void glPolygonOffset(GLfloat factor, GLfloat units) { emit("glPolygonOffset", {N, N}, {factor, units}); }
void glFrontFace(GLenum mode) { emit("glFrontFace", {E}, {double(mode)}); }
void glShadeModel(GLenum mode) { emit("glShadeModel", {E}, {double(mode)}); }
void glPolygonMode(GLenum face, GLenum mode) { emit("glPolygonMode", {E, E}, {double(face), double(mode)}); }
void glFlush(void) { emit("glFlush", {}, {}); }
void glFinish(void) { emit("glFinish", {}, {}); }

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    emit("gluPerspective", {N, N, N, N}, {fovy, aspect, zNear, zFar});
}
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
               GLdouble upX, GLdouble upY, GLdouble upZ) {
    emit("gluLookAt", {N, N, N, N, N, N, N, N, N}, {eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ});
}

}  // extern "C"
