/*
 * Does the matrix arithmetic of fixed-function GL and GLU on the modelview and projection stacks.
 * applyMatrixCall takes a recorded call to the method that carries it out; the transforms each
 * build a matrix and hand it to multiply, which changes the top of the current stack.
 * windingOnScreen uses no stack: it is given a finished matrix and tells which way round a
 * triangle appears.
 */
#include "GlMatrices.h"

#include <GL/gl.h>

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

void GlMatrices::loadIdentity() {
    Matrices& m = topOf();
    // depth counts the entries in use, so the top is at depth - 1.
    m.entries[m.depth - 1] = glm::mat4(1.0f);
}

bool GlMatrices::push() {
    Matrices& m = topOf();
    if (m.depth == m.capacity) return false;
    // The new top starts as a copy, so transforms that follow build on the old one, and pop brings
    // that back untouched.
    m.entries[m.depth] = m.entries[m.depth - 1];
    ++m.depth;
    return true;
}

bool GlMatrices::pop() {
    Matrices& m = topOf();
    // The last entry has to stay, since the other methods read entries[depth - 1] without a check.
    if (m.depth == 1) return false;
    --m.depth;
    return true;
}

void GlMatrices::multiply(const glm::mat4& by) {
    Matrices& m = topOf();
    // The new matrix goes on the right, so the transform called last acts on a vertex first. After
    // a translation by 1 in x and then a scale by 2, x = 1 becomes 2 and then 3.
    m.entries[m.depth - 1] = m.entries[m.depth - 1] * by;
}

void GlMatrices::translate(float x, float y, float z) { multiply(glm::translate(glm::mat4(1.0f), {x, y, z})); }

void GlMatrices::rotate(float degrees, float x, float y, float z) {
    const glm::vec3 axis(x, y, z);
    if (glm::dot(axis, axis) == 0.0f) return;  // no axis: GL leaves the matrix as it is
    // glm wants radians and normalises the axis itself, so the axis may have any length but zero.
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
    // glm indexes the column first, so [2][3] puts -z into w. With a field of view of 90 degrees
    // the cotangent is 1. For zNear 1 and zFar 3, [2][2] is -2 and [3][2] is -3: a point at z = -1
    // gets depth -1 / 1 = -1, one at z = -3 gets 3 / 3 = 1.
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
    // Needs no normalising, as side and forward are already of unit length and at right angles.
    const glm::dvec3 upright = glm::cross(side, forward);
    glm::dmat4 view(1.0);
    for (int column = 0; column < 3; ++column) {
        // The three directions become the rows of the rotation. forward is negated because the eye
        // looks down the negative z axis.
        view[column][0] = side[column];
        view[column][1] = upright[column];
        view[column][2] = -forward[column];
    }
    multiply(glm::mat4(view));
    // Multiplied on after the rotation so that it acts on a vertex first: the eye goes to the
    // origin, then the scene is turned about it.
    translate(static_cast<float>(-eye.x), static_cast<float>(-eye.y), static_cast<float>(-eye.z));
}

// Tells a call that failed (Refused) from one that has nothing to do with matrices (NotOne). The
// GLU calls keep their arguments in double until their matrix is built; the others are narrowed to
// float here, as their GL functions take floats.
MatrixCall applyMatrixCall(GlMatrices& matrices, const glrecorder::Call& call) {
    using glrecorder::GlFunction;
    const double* a = call.arguments;
    const auto single = [](double value) { return static_cast<float>(value); };
    switch (call.function) {
        case GlFunction::glPushMatrix:
            return matrices.push() ? MatrixCall::Applied : MatrixCall::Refused;
        case GlFunction::glPopMatrix:
            return matrices.pop() ? MatrixCall::Applied : MatrixCall::Refused;
        case GlFunction::glLoadIdentity:
            matrices.loadIdentity();
            return MatrixCall::Applied;
        case GlFunction::glMatrixMode:
            if (static_cast<unsigned>(a[0]) == GL_MODELVIEW) {
                matrices.selectStack(GlMatrices::Stack::Modelview);
            } else if (static_cast<unsigned>(a[0]) == GL_PROJECTION) {
                matrices.selectStack(GlMatrices::Stack::Projection);
            } else {
                return MatrixCall::Refused;
            }
            return MatrixCall::Applied;
        case GlFunction::glTranslatef:
            matrices.translate(single(a[0]), single(a[1]), single(a[2]));
            return MatrixCall::Applied;
        case GlFunction::glRotatef:
            matrices.rotate(single(a[0]), single(a[1]), single(a[2]), single(a[3]));
            return MatrixCall::Applied;
        case GlFunction::glScalef:
            matrices.scale(single(a[0]), single(a[1]), single(a[2]));
            return MatrixCall::Applied;
        case GlFunction::gluPerspective:
            matrices.perspective(a[0], a[1], a[2], a[3]);
            return MatrixCall::Applied;
        case GlFunction::gluLookAt:
            matrices.lookAt({a[0], a[1], a[2]}, {a[3], a[4], a[5]}, {a[6], a[7], a[8]});
            return MatrixCall::Applied;
        // none of these touches a matrix; a call added to the list is named here by the build
        case GlFunction::glBegin:
        case GlFunction::glEnd:
        case GlFunction::glVertex3f:
        case GlFunction::glVertex3d:
        case GlFunction::glVertex4fv:
        case GlFunction::glNormal3f:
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
        case GlFunction::glCullFace:
        case GlFunction::glShadeModel:
        case GlFunction::glPolygonMode:
        case GlFunction::glFlush:
        case GlFunction::glFinish:
            break;
    }
    return MatrixCall::NotOne;
}

// Gives twice the triangle's signed area after the division by w: positive when counter-clockwise
// with y upwards, 0 when seen edge-on. (0, 0), (1, 0), (0, 1) gives 1, and with the last two
// swapped -1. The viewport's size is left out, as a positive scale does not change the sign.
float windingOnScreen(const glm::mat4& toClip, const glm::vec4& a, const glm::vec4& b, const glm::vec4& c) {
    const auto onScreen = [&toClip](const glm::vec4& position) {
        const glm::vec4 clip = toClip * position;
        return glm::vec2(clip.x / clip.w, clip.y / clip.w);
    };
    const glm::vec2 p = onScreen(a);
    const glm::vec2 q = onScreen(b);
    const glm::vec2 r = onScreen(c);
    return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
}
