// The GL and GLU entry points the viewer calls, defined here so that a program linked with the
// recorder records each call instead of reaching a driver.
#include <GL/gl.h>
#include <GL/glu.h>

#include <initializer_list>

#include "GlRecorder.h"

namespace {

using glrecorder::GlFunction;

// The braces accept only values that widen to double without narrowing: GLfloat passes as it is,
// while GLenum, GLint and GLbitfield need the explicit double(...) seen below or the call does not
// compile. The list's array lives until emit returns, which is enough because record() keeps no
// pointer to it.
void emit(GlFunction function, std::initializer_list<double> values) {
    glrecorder::record(function, static_cast<int>(values.size()), values.begin());
}

}  // namespace

extern "C" {

void glBegin(GLenum mode) { emit(GlFunction::glBegin, {double(mode)}); }
// An empty list gives count 0, and its begin() may be null; record() then reads no argument.
void glEnd(void) { emit(GlFunction::glEnd, {}); }

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { emit(GlFunction::glVertex3f, {x, y, z}); }
// Recorded under its own function, so the precision sent stays visible: 0.1f through glVertex3f
// widens to about 0.10000000149, while 0.1 sent here remains the double 0.1.
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) { emit(GlFunction::glVertex3d, {x, y, z}); }
// v must point to four readable floats; they are read during the call and the pointer is not kept.
void glVertex4fv(const GLfloat* v) { emit(GlFunction::glVertex4fv, {v[0], v[1], v[2], v[3]}); }
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { emit(GlFunction::glNormal3f, {x, y, z}); }
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { emit(GlFunction::glColor3f, {r, g, b}); }

void glPushMatrix(void) { emit(GlFunction::glPushMatrix, {}); }
void glPopMatrix(void) { emit(GlFunction::glPopMatrix, {}); }
void glLoadIdentity(void) { emit(GlFunction::glLoadIdentity, {}); }
void glMatrixMode(GLenum mode) { emit(GlFunction::glMatrixMode, {double(mode)}); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { emit(GlFunction::glTranslatef, {x, y, z}); }
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { emit(GlFunction::glRotatef, {angle, x, y, z}); }
void glScalef(GLfloat x, GLfloat y, GLfloat z) { emit(GlFunction::glScalef, {x, y, z}); }

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    emit(GlFunction::glViewport, {double(x), double(y), double(width), double(height)});
}
// Components outside 0 to 1 are recorded as given; nothing is clamped here.
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { emit(GlFunction::glClearColor, {r, g, b, a}); }
void glClear(GLbitfield mask) { emit(GlFunction::glClear, {double(mask)}); }

void glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    double values[glrecorder::kMaxArguments] = {double(light), double(pname)};
    // pname decides how many floats may be read, since a caller passing a one-value parameter may
    // own just one. GL_POSITION gives 2 + 4 = 6 arguments, GL_SPOT_DIRECTION 5 and
    // GL_SPOT_EXPONENT 3, all within kMaxArguments.
    const int count = glrecorder::lightValueCount(pname);
    for (int i = 0; i < count; ++i) values[2 + i] = params[i];
    glrecorder::record(GlFunction::glLightfv, 2 + count, values);
}
void glColorMaterial(GLenum face, GLenum mode) { emit(GlFunction::glColorMaterial, {double(face), double(mode)}); }
void glEnable(GLenum cap) { emit(GlFunction::glEnable, {double(cap)}); }
void glDisable(GLenum cap) { emit(GlFunction::glDisable, {double(cap)}); }
void glPolygonOffset(GLfloat factor, GLfloat units) { emit(GlFunction::glPolygonOffset, {factor, units}); }
void glFrontFace(GLenum mode) { emit(GlFunction::glFrontFace, {double(mode)}); }
void glCullFace(GLenum mode) { emit(GlFunction::glCullFace, {double(mode)}); }
void glShadeModel(GLenum mode) { emit(GlFunction::glShadeModel, {double(mode)}); }
void glPolygonMode(GLenum face, GLenum mode) { emit(GlFunction::glPolygonMode, {double(face), double(mode)}); }
void glFlush(void) { emit(GlFunction::glFlush, {}); }
void glFinish(void) { emit(GlFunction::glFinish, {}); }

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    emit(GlFunction::gluPerspective, {fovy, aspect, zNear, zFar});
}
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
               GLdouble upX, GLdouble upY, GLdouble upZ) {
    // Nine values in GLU's order: eye, centre, up. They are kept as sent, not turned into a
    // matrix.
    emit(GlFunction::gluLookAt, {eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ});
}

}  // extern "C"
