#include "GlMatrices.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

void GlMatrices::loadIdentity() {
    Matrices& m = topOf();
    m.entries[m.depth - 1] = glm::mat4(1.0f);
}

bool GlMatrices::push() {
    Matrices& m = topOf();
    if (m.depth == m.capacity) return false;
    m.entries[m.depth] = m.entries[m.depth - 1];
    ++m.depth;
    return true;
}

bool GlMatrices::pop() {
    Matrices& m = topOf();
    if (m.depth == 1) return false;
    --m.depth;
    return true;
}

void GlMatrices::multiply(const glm::mat4& by) {
    Matrices& m = topOf();
    m.entries[m.depth - 1] = m.entries[m.depth - 1] * by;
}

void GlMatrices::translate(float x, float y, float z) { multiply(glm::translate(glm::mat4(1.0f), {x, y, z})); }

void GlMatrices::rotate(float degrees, float x, float y, float z) {
    const glm::vec3 axis(x, y, z);
    if (glm::dot(axis, axis) == 0.0f) return;  // no axis: GL leaves the matrix as it is
    multiply(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis));
}

void GlMatrices::scale(float x, float y, float z) { multiply(glm::scale(glm::mat4(1.0f), {x, y, z})); }

// GLU's: the frustum from the vertical field of view, in double, then multiplied on.
void GlMatrices::perspective(double fovyDegrees, double aspect, double zNear, double zFar) {
    const double halfAngle = fovyDegrees / 2.0 * glm::pi<double>() / 180.0;
    const double depth = zFar - zNear;
    const double sine = std::sin(halfAngle);
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0) return;  // GLU draws nothing new then either
    const double cotangent = std::cos(halfAngle) / sine;
    glm::dmat4 frustum(0.0);
    frustum[0][0] = cotangent / aspect;
    frustum[1][1] = cotangent;
    frustum[2][2] = -(zFar + zNear) / depth;
    frustum[2][3] = -1.0;
    frustum[3][2] = -2.0 * zNear * zFar / depth;
    multiply(glm::mat4(frustum));
}

// GLU's: the eye's frame from the forward direction and the up vector, then the eye moved to
// the origin.
void GlMatrices::lookAt(glm::dvec3 eye, glm::dvec3 centre, glm::dvec3 up) {
    const glm::dvec3 forward = glm::normalize(centre - eye);
    const glm::dvec3 side = glm::normalize(glm::cross(forward, up));
    const glm::dvec3 upright = glm::cross(side, forward);
    glm::dmat4 view(1.0);
    for (int column = 0; column < 3; ++column) {
        view[column][0] = side[column];
        view[column][1] = upright[column];
        view[column][2] = -forward[column];
    }
    multiply(glm::mat4(view));
    translate(static_cast<float>(-eye.x), static_cast<float>(-eye.y), static_cast<float>(-eye.z));
}
