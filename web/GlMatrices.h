#pragma once
// The two matrix stacks of GL 1.x, the matrix mode that chooses between them, and the matrix
// calls of the recorder's set (glRotatef ..., gluPerspective, gluLookAt) as GL and GLU define
// them. Fixed depth, as GL's: a push beyond it or a pop of the last matrix is ignored and
// reported, as GL reports a stack overflow or underflow.
#include <glm/glm.hpp>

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
