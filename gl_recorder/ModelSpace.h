#pragma once
// The arithmetic that places a vertex by the matrix in force, in double precision, kept so that
// a float coordinate under the identity or a quarter turn comes through as the same float.
#include <glm/glm.hpp>

namespace glrecorder {

// The matrix of glRotatef(angleDegrees, axis), exact for whole multiples of 90 degrees.
glm::dmat4 rotationMatrix(double angleDegrees, glm::dvec3 axis);

// m * v, leaving out the terms whose matrix entry is zero: under the identity or a quarter turn a
// coordinate then comes through untouched, down to the sign of a zero, which a full sum with
// +0 terms would lose.
template <int N>
glm::vec<N, double> transformed(const glm::mat<N, N, double>& m, const glm::vec<N, double>& v) {
    glm::vec<N, double> result(0.0);
    for (int row = 0; row < N; ++row) {
        bool started = false;
        for (int column = 0; column < N; ++column) {
            if (m[column][row] == 0.0) continue;
            const double term = m[column][row] * v[column];
            result[row] = started ? result[row] + term : term;
            started = true;
        }
    }
    return result;
}

}  // namespace glrecorder
