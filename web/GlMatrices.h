#pragma once
// The two matrix stacks of GL 1.x, the matrix mode that chooses between them, and the matrix
// calls of the recorder's set (glRotatef ..., gluPerspective, gluLookAt) as GL and GLU define
// them. Fixed depth, as GL's: a push beyond it or a pop of the last matrix is ignored and
// reported, as GL reports a stack overflow or underflow.
#include <glm/glm.hpp>

#include "GlCall.h"

class GlMatrices {
public:
    enum class Stack { Modelview, Projection };

    void selectStack(Stack stack) { current = stack; }
    void loadIdentity();
    bool push();  // false: the stack is full
    bool pop();   // false: only one matrix left
    void multiply(const glm::mat4& by);

    void translate(float x, float y, float z);
    void rotate(float degrees, float x, float y, float z);
    void scale(float x, float y, float z);
    void perspective(double fovyDegrees, double aspect, double zNear, double zFar);
    void lookAt(glm::dvec3 eye, glm::dvec3 centre, glm::dvec3 up);

    const glm::mat4& modelview() const { return top(Stack::Modelview); }
    const glm::mat4& projection() const { return top(Stack::Projection); }

private:
    static constexpr int kModelviewDepth = 32;  // GL asks for at least 32
    static constexpr int kProjectionDepth = 2;  // and at least 2

    struct Matrices {
        glm::mat4 entries[kModelviewDepth]{glm::mat4(1.0f)};
        int depth = 1;
        int capacity;
    };

    Matrices& topOf() { return current == Stack::Modelview ? modelviews : projections; }
    const glm::mat4& top(Stack stack) const {
        const Matrices& matrices = stack == Stack::Modelview ? modelviews : projections;
        return matrices.entries[matrices.depth - 1];
    }

    Stack current = Stack::Modelview;
    Matrices modelviews{{glm::mat4(1.0f)}, 1, kModelviewDepth};
    Matrices projections{{glm::mat4(1.0f)}, 1, kProjectionDepth};
};

// What a call does to the matrices: nothing, for a call that is not a matrix call; or it is
// applied as GL applies it; or GL refuses it (a push on a full stack, a pop of the last matrix,
// a matrix mode other than GL_MODELVIEW and GL_PROJECTION) and the matrices stay as they were.
enum class MatrixCall { NotOne, Applied, Refused };

// glMatrixMode, glLoadIdentity, glPushMatrix, glPopMatrix, glTranslatef, glRotatef, glScalef,
// gluPerspective and gluLookAt, each argument taken as the call's function takes it.
MatrixCall applyMatrixCall(GlMatrices& matrices, const glrecorder::Call& call);

// Twice the signed area, in normalised device coordinates, of the triangle these three
// positions make under toClip: positive when it winds counter-clockwise on the screen.
float windingOnScreen(const glm::mat4& toClip, const glm::vec4& a, const glm::vec4& b, const glm::vec4& c);

// Whether a triangle of that winding is a front face, as GL tells them apart with glFrontFace
// set to counter-clockwise (or not).
inline bool facesFront(float winding, bool counterClockwise) {
    return counterClockwise ? winding >= 0.0f : winding <= 0.0f;
}
