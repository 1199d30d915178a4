/*
 * Follows a stream of GL calls and hands a GeometrySink the vertices, triangles and lines they
 * make. Matrix calls change the top of a modelview stack, a normal call sets the current normal,
 * and each vertex inside a block takes up both as they stand at that moment. Calls arrive through
 * onCall, or for normals and vertices directly through onNormal and onVertex. Calls out of order
 * are reported to the sink, and interpretation goes on. interpretDrawing ties an interpreter to
 * the recorder for the length of one drawing.
 */
#include "CallInterpreter.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "ModelSpace.h"

namespace glrecorder {
namespace {

glm::dvec3 firstThree(const Call& call) { return {call.arguments[0], call.arguments[1], call.arguments[2]}; }

// The vertices that make one primitive of a block's mode; 0 for the modes the primitives never use.
int cornersOf(GLenum mode) {
    switch (mode) {
        case GL_TRIANGLES:
            return 3;
        case GL_LINES:
            return 2;
        default:
            return 0;
    }
}

// gluPerspective's matrix as its manual page gives it; like GLU, nothing for a zero depth range,
// aspect or field of view.
bool perspectiveMatrix(const Call& call, glm::dmat4& matrix) {
    const double* a = call.arguments;
    const double halfAngle = glm::radians(a[0] / 2.0);
    const double depth = a[3] - a[2];
    const double sine = std::sin(halfAngle);
    if (depth == 0.0 || sine == 0.0 || a[1] == 0.0) return false;
    // The first index is the column. For 90 degrees, aspect 1, near 1 and far 3, the cotangent is
    // 1 and the depth 2, so [2][2] is -(3 + 1) / 2 = -2 and [3][2] is -2 * 1 * 3 / 2 = -3.
    const double cotangent = std::cos(halfAngle) / sine;
    matrix = glm::dmat4(0.0);
    matrix[0][0] = cotangent / a[1];
    matrix[1][1] = cotangent;
    matrix[2][2] = -(a[3] + a[2]) / depth;
    matrix[2][3] = -1.0;
    matrix[3][2] = -2.0 * a[2] * a[3] / depth;
    return true;
}

}  // namespace

// The sink is asked once whether it wants placed vertices; the answer holds for the interpreter's
// whole life.
CallInterpreter::CallInterpreter(GeometrySink& sink) : sink(sink), placing(sink.placesVertices()) {}

// Every call has its case: a call added to the list of calls is a build error here until it
// is said what it does to the geometry.
void CallInterpreter::onCall(const Call& call) {
    // nearly every call is a vertex or a normal: those before the jump through the table
    if (call.function == GlFunction::glVertex3f || call.function == GlFunction::glVertex3d ||
        call.function == GlFunction::glVertex4fv) {
        return vertex(call);
    }
    if (call.function == GlFunction::glNormal3f) return normal(call);
    // There is no default, and the cases handled above stay listed, so that the compiler can tell
    // when a function is left out.
    switch (call.function) {
        case GlFunction::glBegin:
            return beginBlock(call);
        case GlFunction::glEnd:
            return endBlock(call);
        case GlFunction::glNormal3f:
            return normal(call);
        case GlFunction::glVertex3f:
        case GlFunction::glVertex3d:
        case GlFunction::glVertex4fv:
            return vertex(call);
        case GlFunction::glMatrixMode:
            return outsideBlock(call, &CallInterpreter::selectMatrix);
        case GlFunction::glPushMatrix:
            return onModelview(call, &CallInterpreter::pushMatrix);
        case GlFunction::glPopMatrix:
            return onModelview(call, &CallInterpreter::popMatrix);
        case GlFunction::glLoadIdentity:
            return onModelview(call, &CallInterpreter::loadIdentity);
        case GlFunction::glTranslatef:
            return onModelview(call, &CallInterpreter::translate);
        case GlFunction::glRotatef:
            return onModelview(call, &CallInterpreter::rotate);
        case GlFunction::glScalef:
            return onModelview(call, &CallInterpreter::scale);
        case GlFunction::gluLookAt:
            return onModelview(call, &CallInterpreter::lookAt);
        case GlFunction::gluPerspective:
            return onModelview(call, &CallInterpreter::perspective);
        // no bearing on where the geometry lies
        case GlFunction::glColor3f:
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
        case GlFunction::glCullFace:
            return outsideBlock(call, nullptr);
    }
}

void CallInterpreter::beginBlock(const Call& call) {
    // A nested begin leaves the open block as it was, with its mode and the corners gathered so
    // far.
    if (inBlock) {
        sink.fault(StreamFault::NestedBegin, call);
        return;
    }
    inBlock = true;
    const auto mode = static_cast<GLenum>(call.arguments[0]);
    blockCorners = cornersOf(mode);
    // Corners left over from an unfinished primitive of the block before are dropped: five
    // vertices of GL_TRIANGLES make one triangle, and the last two reach the sink as vertices
    // only.
    earlierCount = 0;
    sink.beginBlock(mode);
}

void CallInterpreter::endBlock(const Call& call) {
    if (!inBlock) {
        sink.fault(StreamFault::EndOutsideBlock, call);
        return;
    }
    inBlock = false;
    sink.endBlock();
}

void CallInterpreter::normal(const Call& call) { onNormal(call.arguments[0], call.arguments[1], call.arguments[2]); }

// The current normal turned by the matrix in force, kept until either changes: a primitive sends
// several vertices a normal.
[[gnu::always_inline]] inline void CallInterpreter::placeNormal() {
    // placedNormal must match stack[depth] and currentNormal whenever a vertex is sent, so
    // whatever changes either one has to call this afterwards.
    if (placing) placedNormal = stack[depth].normal(currentNormal);
}

void CallInterpreter::onNormal(double x, double y, double z) {
    currentNormal = glm::dvec3(x, y, z);
    normalSinceVertex = true;
    placeNormal();
}

inline void CallInterpreter::sendVertex(GlFunction function, double x, double y, double z, double w) {
    const Placement& top = stack[depth];
    // In a block of a mode without corners earlierCount stays 0, so every vertex reuses the first
    // slot.
    SentVertex& sent = corners[earlierCount];
    const glm::dvec4 position(x, y, z, w);
    sent.sentPosition = position;
    sent.sentNormal = currentNormal;
    // Without placing, position and normal are not written here; such a sink has only the sent
    // values to go by.
    if (placing) {
        sent.position = top.position(position);
        sent.normal = placedNormal;
    }
    sent.call = function;
    sent.normalSentBefore = normalSinceVertex;
    // Cleared after being copied, so only the first vertex after a normal call carries the flag.
    normalSinceVertex = false;
    sink.vertex(sent);

    if (blockCorners == 0) return;
    // For triangles the count goes 0, 1, 2; the third vertex finds 2 + 1 equal to 3, completes the
    // triangle and sets the count back to 0 for the next one.
    if (earlierCount + 1 < blockCorners) {
        ++earlierCount;
        return;
    }
    if (blockCorners == 3) {
        sink.triangle(corners[0], corners[1], corners[2]);
    } else {
        sink.line(corners[0], corners[1]);
    }
    earlierCount = 0;
}

void CallInterpreter::vertex(const Call& call) {
    if (!inBlock) {
        sink.fault(StreamFault::VertexOutsideBlock, call);
        return;
    }
    const double* a = call.arguments;
    // Only a call with four arguments brings its own w; the others get 1.
    sendVertex(call.function, a[0], a[1], a[2], call.argumentCount == 4 ? a[3] : 1.0);
}

void CallInterpreter::onVertex(GlFunction function, double x, double y, double z) {
    if (!inBlock) {
        // A Call is built only here, for the report; a vertex inside a block goes on without one.
        Call call{function, 3, {x, y, z}};
        sink.fault(StreamFault::VertexOutsideBlock, call);
        return;
    }
    sendVertex(function, x, y, z, 1.0);
}

// The two gates are not inlined, so that onCall needs no frame of its own: vertices and normals
// are the calls it sees nearly every time.
[[gnu::noinline]] void CallInterpreter::outsideBlock(const Call& call, Step step) {
    // A call inside a block is reported and its step not taken. A null step marks a call that
    // matters only for this check.
    if (inBlock) {
        sink.strayCall(call);
    } else if (step) {
        (this->*step)(call);
    }
}

[[gnu::noinline]] void CallInterpreter::onModelview(const Call& call, Step step) {
    if (inBlock) {
        // While another matrix is selected these calls do nothing, pushes and pops included, so
        // they neither move this stack nor count towards its overflow or underflow.
        sink.strayCall(call);
    } else if (modelviewSelected) {
        (this->*step)(call);
    }
}

void CallInterpreter::selectMatrix(const Call& call) {
    modelviewSelected = static_cast<GLenum>(call.arguments[0]) == GL_MODELVIEW;
}

void CallInterpreter::pushMatrix(const Call& call) {
    // depth is the index of the top, so kStackLevels - 1 is the deepest it may be. A refused push
    // leaves the stack unchanged.
    if (depth + 1 == kStackLevels) {
        sink.fault(StreamFault::StackOverflow, call);
        return;
    }
    // The new top equals the old one, so the placed normal still holds and need not be computed
    // again.
    stack[depth + 1] = stack[depth];
    ++depth;
}

void CallInterpreter::popMatrix(const Call& call) {
    if (depth == 0) {
        sink.fault(StreamFault::StackUnderflow, call);
        return;
    }
    --depth;
    // The matrix uncovered may differ from the one dropped, while the current normal outlives the
    // pop.
    placeNormal();
}

void CallInterpreter::loadIdentity(const Call& /*call*/) { place(glm::dmat4(1.0)); }

// The new matrix is multiplied on the right, here as in the steps below, so the latest call acts
// on a vertex first: after a translation by 1 in x and a scale by 2, x = 1 lands at 3.
void CallInterpreter::translate(const Call& call) { place(glm::translate(top(), firstThree(call))); }

void CallInterpreter::rotate(const Call& call) {
    const double* a = call.arguments;
    place(top() * rotationMatrix(a[0], glm::dvec3(a[1], a[2], a[3])));
}

void CallInterpreter::scale(const Call& call) { place(glm::scale(top(), firstThree(call))); }

void CallInterpreter::lookAt(const Call& call) {
    const double* a = call.arguments;
    place(top() *
          glm::lookAt(glm::dvec3(a[0], a[1], a[2]), glm::dvec3(a[3], a[4], a[5]), glm::dvec3(a[6], a[7], a[8])));
}

void CallInterpreter::perspective(const Call& call) {
    glm::dmat4 matrix(1.0);
    // With degenerate arguments the top stays as it is.
    if (perspectiveMatrix(call, matrix)) place(top() * matrix);
}

void CallInterpreter::place(const glm::dmat4& matrix) {
    stack[depth] = Placement(matrix);
    placeNormal();
}

StreamEnd interpretDrawing(const std::function<void()>& drawing, GeometrySink& sink) {
    CallInterpreter interpreter(sink);
    {
        // The interpreter is declared outside this scope because the recording holds its address
        // until the scope ends.
        const RecordingScope recording(Mode::Discard, &interpreter);
        drawing();
    }
    // A depth above 0 tells of pushes without their pops, an open block of a missing glEnd.
    return {interpreter.stackDepth(), interpreter.blockOpen()};
}

}  // namespace glrecorder
