/*
 * Follows a stream of GL calls and turns it into vertices, lines and triangles for a sink. onCall
 * sends block and vertex calls to their handlers, keeps the current normal, and passes matrix
 * calls on to applyToModelview, which updates the top of the stack that vertex() reads. Vertices
 * gather in corners until they complete a primitive of the open block's mode. interpretDrawing
 * ties this to the recorder for the length of one drawing.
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
    // The first argument is the full angle in degrees. For 90, aspect 2, near 1 and far 3 the
    // cotangent is 1, and the entries below become 0.5, 1, -2, -1 and -3.
    const double halfAngle = glm::radians(a[0] / 2.0);
    const double depth = a[3] - a[2];
    const double sine = std::sin(halfAngle);
    if (depth == 0.0 || sine == 0.0 || a[1] == 0.0) return false;
    const double cotangent = std::cos(halfAngle) / sine;
    matrix = glm::dmat4(0.0);
    matrix[0][0] = cotangent / a[1];
    matrix[1][1] = cotangent;
    matrix[2][2] = -(a[3] + a[2]) / depth;
    // glm indexes the column first: this is column 2, row 3, which makes the resulting w equal to
    // -z.
    matrix[2][3] = -1.0;
    matrix[3][2] = -2.0 * a[2] * a[3] / depth;
    return true;
}

}  // namespace

// The sink is asked once, so its answer holds for the whole stream.
CallInterpreter::CallInterpreter(GeometrySink& sink) : sink(sink), placing(sink.placesVertices()) {}

void CallInterpreter::onCall(const Call& call) {
    switch (call.function) {
        case GlFunction::glBegin:
            beginBlock(call);
            return;
        case GlFunction::glEnd:
            endBlock(call);
            return;
        case GlFunction::glNormal3f:
            // Taken inside and outside a block alike; a normal given before glBegin still applies
            // to the first vertex.
            currentNormal = firstThree(call);
            normalSinceVertex = true;
            return;
        case GlFunction::glVertex3f:
        case GlFunction::glVertex3d:
        case GlFunction::glVertex4fv:
            vertex(call);
            return;
        default:
            break;
    }
    if (inBlock) {
        sink.strayCall(call);
    } else if (call.function == GlFunction::glMatrixMode) {
        // Tested before modelviewSelected, or no call could ever select the modelview matrix
        // again.
        modelviewSelected = static_cast<GLenum>(call.arguments[0]) == GL_MODELVIEW;
    } else if (modelviewSelected) {
        applyToModelview(call);
    }
}

void CallInterpreter::beginBlock(const Call& call) {
    // The open block keeps its mode and its gathered corners.
    if (inBlock) {
        sink.fault(StreamFault::NestedBegin, call);
        return;
    }
    inBlock = true;
    blockMode = static_cast<GLenum>(call.arguments[0]);
    // Forgets corners that an earlier block left short of a whole primitive.
    earlierCount = 0;
    sink.beginBlock(blockMode);
}

void CallInterpreter::endBlock(const Call& call) {
    if (!inBlock) {
        sink.fault(StreamFault::EndOutsideBlock, call);
        return;
    }
    inBlock = false;
    sink.endBlock();
}

void CallInterpreter::vertex(const Call& call) {
    if (!inBlock) {
        sink.fault(StreamFault::VertexOutsideBlock, call);
        return;
    }
    const Placement& top = stack[depth];
    SentVertex& sent = corners[earlierCount];
    // Calls with three coordinates get w = 1, as GL defines it.
    sent.sentPosition = glm::dvec4(firstThree(call), call.argumentCount == 4 ? call.arguments[3] : 1.0);
    sent.sentNormal = currentNormal;
    // For a sink that does not place vertices, position and normal are not updated and must not be
    // read.
    if (placing) {
        sent.position = top.position(sent.sentPosition);
        sent.normal = top.normal(currentNormal);
    }
    sent.call = call.function;
    sent.normalSentBefore = normalSinceVertex;
    normalSinceVertex = false;
    // The sink sees each vertex before the line or triangle that it completes.
    sink.vertex(sent);

    const int cornerCount = cornersOf(blockMode);
    if (cornerCount == 0) return;
    // For triangles the count goes 0, 1, 2; the third vertex then sends the triangle and sets it
    // back to 0, so six vertices make two separate triangles.
    if (earlierCount + 1 < cornerCount) {
        ++earlierCount;
        return;
    }
    if (cornerCount == 3) {
        sink.triangle(corners[0], corners[1], corners[2]);
    } else {
        sink.line(corners[0], corners[1]);
    }
    earlierCount = 0;
}

// New matrices are multiplied on the right, so the latest call acts on a vertex first: after a
// translation by (1, 0, 0) and a scale by 2, the vertex (1, 0, 0) lands at (3, 0, 0).
void CallInterpreter::applyToModelview(const Call& call) {
    const glm::dmat4& top = stack[depth].matrix();
    const double* a = call.arguments;
    const auto place = [this](const glm::dmat4& matrix) { stack[depth] = Placement(matrix); };
    switch (call.function) {
        case GlFunction::glPushMatrix:
            // Level 0 is in use from the start, so 31 pushes fit into the 32 levels and the next
            // one is a fault.
            if (depth + 1 == kStackLevels) {
                sink.fault(StreamFault::StackOverflow, call);
            } else {
                stack[depth + 1] = stack[depth];
                ++depth;
            }
            break;
        case GlFunction::glPopMatrix:
            if (depth == 0) {
                sink.fault(StreamFault::StackUnderflow, call);
            } else {
                // The level above keeps its old content until the next push overwrites it.
                --depth;
            }
            break;
        case GlFunction::glLoadIdentity:
            place(glm::dmat4(1.0));
            break;
        case GlFunction::glTranslatef:
            place(glm::translate(top, firstThree(call)));
            break;
        case GlFunction::glRotatef:
            place(top * rotationMatrix(a[0], glm::dvec3(a[1], a[2], a[3])));
            break;
        case GlFunction::glScalef:
            place(glm::scale(top, firstThree(call)));
            break;
        case GlFunction::gluLookAt:
            place(top * glm::lookAt(glm::dvec3(a[0], a[1], a[2]), glm::dvec3(a[3], a[4], a[5]),
                                    glm::dvec3(a[6], a[7], a[8])));
            break;
        case GlFunction::gluPerspective: {
            glm::dmat4 perspective(1.0);
            if (perspectiveMatrix(call, perspective)) place(top * perspective);
            break;
        }
        default:  // no effect on the modelview matrix
            break;
    }
}

StreamEnd interpretDrawing(const std::function<void()>& drawing, GeometrySink& sink) {
    CallInterpreter interpreter(sink);
    {
        // The inner braces end the recording before the final state is read; the interpreter is
        // declared outside them and outlives it.
        const RecordingScope recording(Mode::Discard, &interpreter);
        drawing();
    }
    return {interpreter.stackDepth(), interpreter.blockOpen()};
}

}  // namespace glrecorder
