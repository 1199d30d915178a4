/*
 * Holds the one pair of segment counts that all primitives read, and scales vectors to unit
 * normals.
 */
#include "Shape.h"

#include <GL/gl.h>

#include <cmath>

int Shape::m_segmentsX = 0;
int Shape::m_segmentsY = 0;

// The counts are static, so constructing another primitive also resets them for those already in
// use.
Shape::Shape() { setSegments(10, 10); }

void Shape::setSegments(int segmentsX, int segmentsY) {
    m_segmentsX = segmentsX;
    m_segmentsY = segmentsY;
}

void Shape::normalizeNormal(float x, float y, float z) { normalizeNormal(glm::vec3(x, y, z)); }

void Shape::normalizeNormal(glm::vec3 v) {
    const glm::vec3 unit = unitNormal(v);
    glNormal3f(unit.x, unit.y, unit.z);
}

glm::vec3 Shape::unitNormal(glm::vec3 v) {
    // the same steps as glm::normalize, each rounded to float
    const float lengthSquared = (v.x * v.x + v.y * v.y) + v.z * v.z;
    // Avoids dividing by zero; a vector so short that its squares underflow to 0 also comes back
    // unscaled.
    if (lengthSquared == 0.0f) return v;
    const float inverseLength = 1.0f / std::sqrt(lengthSquared);
    return {v.x * inverseLength, v.y * inverseLength, v.z * inverseLength};
}
