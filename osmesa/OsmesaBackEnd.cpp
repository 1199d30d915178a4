/*
 * Sends each recorded call on to Mesa through a table of entry points. The constructor fills the
 * table by name, one slot for each GlFunction; onCall picks the slot by the call's function, casts
 * it to that function's signature and narrows the recorded doubles to the types it takes. A slot
 * may be null, so ready() has to be checked before the first call is handed on.
 */
#include "OsmesaBackEnd.h"

#include <GL/gl.h>

#include "CallText.h"
#include "MesaLibrary.h"

using glrecorder::Call;
using glrecorder::GlFunction;

namespace {

// The arguments back in the types the entry points take: every one was widened to a double
// from exactly that type, so narrowing gives back the very value sent.
GLenum enumerant(const Call& call, int index) { return static_cast<GLenum>(call.arguments[index]); }
// A double holds every 32-bit integer exactly, negative ones included.
GLint integer(const Call& call, int index) { return static_cast<GLint>(call.arguments[index]); }
GLfloat single(const Call& call, int index) { return static_cast<GLfloat>(call.arguments[index]); }

}  // namespace

OsmesaBackEnd::OsmesaBackEnd(const MesaLibrary& mesa) {
    // Counts on the GlFunction values running from 0 to kGlFunctionCount - 1; entry() uses the
    // same value as its index. The MesaLibrary itself is not kept, only the pointers it gives.
    for (int index = 0; index < glrecorder::kGlFunctionCount; ++index) {
        const char* name = glrecorder::functionName(static_cast<GlFunction>(index));
        entries[index] = mesa.entryPoint(name);
        // Only the first missing name is kept, though the loop still fills the remaining slots.
        if (!entries[index] && missing.empty()) missing = name;
    }
}

void OsmesaBackEnd::onCall(const Call& call) {
    const GlFunction f = call.function;
    const double* a = call.arguments;
    // There is no default: a function without a case here would reach the end and draw nothing, so
    // a new GlFunction needs a case of its own.
    switch (f) {
        case GlFunction::glBegin:
            return entry<void(GLenum)>(f)(enumerant(call, 0));
        case GlFunction::glEnd:
        case GlFunction::glPushMatrix:
        case GlFunction::glPopMatrix:
        case GlFunction::glLoadIdentity:
        case GlFunction::glFlush:
        case GlFunction::glFinish:
            return entry<void()>(f)();
        // Cases are grouped by signature, not by purpose. The signature must match the entry
        // point's exactly, as the cast switches off the compiler's check: glVertex3d takes doubles
        // and cannot join this group.
        case GlFunction::glVertex3f:
        case GlFunction::glNormal3f:
        case GlFunction::glColor3f:
        case GlFunction::glTranslatef:
        case GlFunction::glScalef:
            return entry<void(GLfloat, GLfloat, GLfloat)>(f)(single(call, 0), single(call, 1), single(call, 2));
        case GlFunction::glVertex3d:
            return entry<void(GLdouble, GLdouble, GLdouble)>(f)(a[0], a[1], a[2]);
        case GlFunction::glVertex4fv: {
            // The entry point takes an address, so the values are gathered in a local array, which
            // lasts until the call returns.
            const GLfloat v[4] = {single(call, 0), single(call, 1), single(call, 2), single(call, 3)};
            return entry<void(const GLfloat*)>(f)(v);
        }
        case GlFunction::glRotatef:
        case GlFunction::glClearColor:
            return entry<void(GLfloat, GLfloat, GLfloat, GLfloat)>(f)(single(call, 0), single(call, 1), single(call, 2),
                                                                      single(call, 3));
        case GlFunction::glMatrixMode:
        case GlFunction::glEnable:
        case GlFunction::glDisable:
        case GlFunction::glFrontFace:
        case GlFunction::glCullFace:
        case GlFunction::glShadeModel:
            return entry<void(GLenum)>(f)(enumerant(call, 0));
        case GlFunction::glClear:
            return entry<void(GLbitfield)>(f)(static_cast<GLbitfield>(a[0]));
        case GlFunction::glViewport:
            return entry<void(GLint, GLint, GLsizei, GLsizei)>(f)(integer(call, 0), integer(call, 1), integer(call, 2),
                                                                  integer(call, 3));
        case GlFunction::glLightfv: {
            GLfloat values[glrecorder::kMaxArguments - 2] = {};
            // Arguments 0 and 1 are the light and the parameter's name, so the values start at
            // index 2: with six arguments, 2 to 5 go to values[0] to values[3]. The rest of the
            // array stays zero.
            for (int i = 2; i < call.argumentCount; ++i) values[i - 2] = single(call, i);
            return entry<void(GLenum, GLenum, const GLfloat*)>(f)(enumerant(call, 0), enumerant(call, 1), values);
        }
        case GlFunction::glColorMaterial:
        case GlFunction::glPolygonMode:
            return entry<void(GLenum, GLenum)>(f)(enumerant(call, 0), enumerant(call, 1));
        case GlFunction::glPolygonOffset:
            return entry<void(GLfloat, GLfloat)>(f)(single(call, 0), single(call, 1));
        case GlFunction::gluPerspective:
            // GLU takes doubles here and in gluLookAt, so the recorded values pass without
            // narrowing.
            return entry<void(GLdouble, GLdouble, GLdouble, GLdouble)>(f)(a[0], a[1], a[2], a[3]);
        case GlFunction::gluLookAt:
            return entry<void(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble,
                              GLdouble)>(f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    }
}
