/*
 * Builds rotation matrices that are exact at quarter turns, and sorts a matrix once so that many
 * vertices can be placed by it cheaply. The Placement constructor gathers each row's nonzero
 * entries first, then tries the identity and the permuting form. A matrix that fits neither stays
 * General, which needs only the gathered rows, so its early returns leave a usable object.
 */
#include "ModelSpace.h"

#include <cmath>

namespace glrecorder {

glm::dmat4 rotationMatrix(double angleDegrees, glm::dvec3 axis) {
    // cos(radians(90)) is 6e-17, not 0: it would smear every quarter-turned coordinate
    double c = 0.0;
    double s = 0.0;
    const double quarterTurns = angleDegrees / 90.0;
    // The bound keeps the cast to long long in range; NaN and infinities fail the test and go to
    // cos and sin.
    if (quarterTurns == std::floor(quarterTurns) && std::fabs(quarterTurns) < 1e15) {
        const double exactCos[] = {1.0, 0.0, -1.0, 0.0};
        const double exactSin[] = {0.0, 1.0, 0.0, -1.0};
        const long long index = static_cast<long long>(quarterTurns);
        // The remainder takes the sign of index, so 4 is added: -90 degrees gives -1, then phase
        // 3, a sine of -1.
        const int phase = static_cast<int>(((index % 4) + 4) % 4);
        c = exactCos[phase];
        s = exactSin[phase];
    } else {
        c = std::cos(glm::radians(angleDegrees));
        s = std::sin(glm::radians(angleDegrees));
    }
    const glm::dvec3 u = glm::normalize(axis);
    const double t = 1.0 - c;
    glm::dmat4 rotation(1.0);  // columns, as glRotate's matrix is documented
    rotation[0] = glm::dvec4(u.x * u.x * t + c, u.y * u.x * t + u.z * s, u.x * u.z * t - u.y * s, 0.0);
    rotation[1] = glm::dvec4(u.x * u.y * t - u.z * s, u.y * u.y * t + c, u.y * u.z * t + u.x * s, 0.0);
    rotation[2] = glm::dvec4(u.x * u.z * t + u.y * s, u.y * u.z * t - u.x * s, u.z * u.z * t + c, 0.0);
    return rotation;
}

Placement::Placement(const glm::dmat4& matrix) : m_matrix(matrix) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const double entry = matrix[column][row];
            if (entry == 0.0) continue;
            Row& full = m_rows[row];
            full.column[full.count] = column;
            full.value[full.count++] = entry;
            // Normals turn but do not move, so their rows leave out the translation.
            if (row == 3 || column == 3) continue;
            Row& turn = m_normalRows[row];
            turn.column[turn.count] = column;
            turn.value[turn.count++] = entry;
        }
    }
    if (matrix == glm::dmat4(1.0)) {
        m_form = Form::Identity;
        return;
    }
    const Row& last = m_rows[3];
    if (last.count != 1 || last.column[0] != 3 || last.value[0] != 1.0) return;
    for (int row = 0; row < 3; ++row) {
        const Row& full = m_rows[row];
        const Row& turn = m_normalRows[row];
        if (turn.count != 1 || full.count - turn.count > 1) return;
        Move& move = m_moves[row];
        move.column = turn.column[0];
        move.factor = turn.value[0];
        move.shifted = full.count == 2;
        // Entries were gathered in column order, so the second one is the translation.
        move.shift = move.shifted ? full.value[1] : 0.0;
        // Rows taking columns 1, 0 and 2 give octal 0102, a case in permuted().
        m_columns = 8 * m_columns + move.column;
    }
    // Columns 0, 0 and 2 give 1 | 1 | 4 = 5, not 7.
    const int taken = (1 << m_moves[0].column) | (1 << m_moves[1].column) | (1 << m_moves[2].column);
    if (taken != 7) return;  // two rows of one column
    m_form = Form::Permuting;
}

}  // namespace glrecorder
