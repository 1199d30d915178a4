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

// A matrix prepared for placing many vertices: for each row, its entries that are not zero, in
// column order, so that placing a vertex is transformed()'s sums without looking at the zeros.
class Placement {
public:
    explicit Placement(const glm::dmat4& matrix = glm::dmat4(1.0));

    const glm::dmat4& matrix() const { return m_matrix; }

    // transformed(matrix, p), divided by its w (a w of 1 divides nothing). Under the identity,
    // which leaves every coordinate as it is, p itself: the vertices of a pass drawn without a
    // matrix of its own.
    glm::dvec3 position(const glm::dvec4& p) const {
        if (m_identity) return p.w == 1.0 ? glm::dvec3(p) : glm::dvec3(p) / p.w;
        const double v[4] = {p.x, p.y, p.z, p.w};
        const glm::dvec3 placed(sum(m_rows[0], v), sum(m_rows[1], v), sum(m_rows[2], v));
        const double w = sum(m_rows[3], v);
        return w == 1.0 ? placed : placed / w;
    }

    // transformed(glm::dmat3(matrix), n).
    glm::dvec3 normal(const glm::dvec3& n) const {
        if (m_identity) return n;
        const double v[3] = {n.x, n.y, n.z};
        return {sum(m_normalRows[0], v), sum(m_normalRows[1], v), sum(m_normalRows[2], v)};
    }

private:
    struct Row {
        int count = 0;
        int column[4] = {};
        double value[4] = {};
    };

    static double sum(const Row& row, const double* v) {
        if (row.count == 0) return 0.0;
        double result = row.value[0] * v[row.column[0]];
        for (int k = 1; k < row.count; ++k) result = result + row.value[k] * v[row.column[k]];
        return result;
    }

    glm::dmat4 m_matrix;
    bool m_identity;  // every entry the identity's, as numbers
    Row m_rows[4];
    Row m_normalRows[3];  // the upper 3 x 3
};

}  // namespace glrecorder
