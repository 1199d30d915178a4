#pragma once
// The arithmetic that places a vertex by the matrix in force, in double precision, kept so that
// a float coordinate under the identity or a quarter turn comes through as the same float.
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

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
// Two forms take a shorter way to the same sums: the identity, and a matrix that only permutes,
// scales and moves the coordinates (the cube's faces, each a quarter turn and a translation).
class Placement {
public:
    explicit Placement(const glm::dmat4& matrix = glm::dmat4(1.0));

    const glm::dmat4& matrix() const { return m_matrix; }

    // transformed(matrix, p), divided by its w (a w of 1 divides nothing). Under the identity,
    // which leaves every coordinate as it is, p itself: the vertices of a pass drawn without a
    // matrix of its own. Inlined where a vertex is placed, so that nothing goes through memory.
    [[gnu::always_inline]] glm::dvec3 position(const glm::dvec4& p) const {
        if (m_form == Form::Identity) return p.w == 1.0 ? glm::dvec3(p) : glm::dvec3(p) / p.w;
        if (m_form == Form::Permuting) {
            const glm::dvec3 placed = permuted(p);
            return p.w == 1.0 ? placed : placed / p.w;
        }
        const double v[4] = {p.x, p.y, p.z, p.w};
        const glm::dvec3 placed(sum(m_rows[0], v), sum(m_rows[1], v), sum(m_rows[2], v));
        const double w = sum(m_rows[3], v);
        return w == 1.0 ? placed : placed / w;
    }

    // transformed(glm::dmat3(matrix), n).
    [[gnu::always_inline]] glm::dvec3 normal(const glm::dvec3& n) const {
        if (m_form == Form::Identity) return n;
        if (m_form == Form::Permuting) return {turned(m_moves[0], n), turned(m_moves[1], n), turned(m_moves[2], n)};
        const double v[3] = {n.x, n.y, n.z};
        return {sum(m_normalRows[0], v), sum(m_normalRows[1], v), sum(m_normalRows[2], v)};
    }

private:
    enum class Form {
        Identity,   // every entry the identity's, as numbers
        Permuting,  // each of the first three rows one entry in the first three columns, each in
                    // a column of its own, and maybe one in the last; the last row (0, 0, 0, 1)
        General,
    };

    struct Row {
        int count = 0;
        int column[4] = {};
        double value[4] = {};
    };

    // A row of a Permuting matrix: factor times the coordinate of column, plus shift times w.
    struct Move {
        int column = 0;
        double factor = 1.0;
        bool shifted = false;
        double shift = 0.0;
    };

    static double sum(const Row& row, const double* v) {
        if (row.count == 0) return 0.0;
        double result = row.value[0] * v[row.column[0]];
        for (int k = 1; k < row.count; ++k) result = result + row.value[k] * v[row.column[k]];
        return result;
    }

    template <typename Vector>
    static double coordinate(const Vector& v, int column) {
        return glm::value_ptr(v)[column];
    }

    // The same two terms as sum(), in the same order, of the coordinate the row takes.
    [[gnu::always_inline]] static double moved(const Move& move, double coordinate, double w) {
        const double term = move.factor * coordinate;
        return move.shifted ? term + move.shift * w : term;
    }

    // Each row's move of its coordinate, the columns the rows take told apart once, so that the
    // coordinates stay where they are.
    [[gnu::always_inline]] glm::dvec3 permuted(const glm::dvec4& p) const {
        const Move* m = m_moves;
        switch (m_columns) {
            case 012:
                return {moved(m[0], p.x, p.w), moved(m[1], p.y, p.w), moved(m[2], p.z, p.w)};
            case 021:
                return {moved(m[0], p.x, p.w), moved(m[1], p.z, p.w), moved(m[2], p.y, p.w)};
            case 0102:
                return {moved(m[0], p.y, p.w), moved(m[1], p.x, p.w), moved(m[2], p.z, p.w)};
            case 0120:
                return {moved(m[0], p.y, p.w), moved(m[1], p.z, p.w), moved(m[2], p.x, p.w)};
            case 0201:
                return {moved(m[0], p.z, p.w), moved(m[1], p.x, p.w), moved(m[2], p.y, p.w)};
            default:  // 0210, the one permutation left: z, y, x
                return {moved(m[0], p.z, p.w), moved(m[1], p.y, p.w), moved(m[2], p.x, p.w)};
        }
    }
    static double turned(const Move& move, const glm::dvec3& n) { return move.factor * coordinate(n, move.column); }

    glm::dmat4 m_matrix;
    Form m_form = Form::General;
    Row m_rows[4];
    Row m_normalRows[3];  // the upper 3 x 3
    Move m_moves[3];      // Permuting
    int m_columns = 0;    // Permuting: the columns of rows 0, 1 and 2, an octal digit each (012: none moved)
};

}  // namespace glrecorder
