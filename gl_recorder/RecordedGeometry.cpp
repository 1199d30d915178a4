/*
 * Replays recorded GL calls on a matrix stack of its own and keeps each vertex at the place the
 * matrices gave it when it was sent, so later matrix calls do not move it. interpretCalls goes
 * through the calls once, carrying the stack, the current normal and the open block from call to
 * call. trianglesOf and segmentsOf then cut the finished blocks into threes and twos. Triangles
 * point into the SentGeometry they came from, which must outlive them with its vertices unmoved;
 * segments hold copies.
 */
#include "RecordedGeometry.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

namespace meshgeometry {

namespace {

bool named(const glrecorder::Call& call, const char* name) { return std::strcmp(call.name, name) == 0; }

glm::dvec3 firstThree(const glrecorder::Call& call) {
    return {call.arguments[0], call.arguments[1], call.arguments[2]};
}

// m * v, leaving out the terms whose matrix entry is zero: under the identity or a quarter turn a
// coordinate then comes through untouched, down to the sign of a zero, which a full sum with
// +0 terms would lose.
template <int N>
glm::vec<N, double> transformed(const glm::mat<N, N, double>& m, const glm::vec<N, double>& v) {
    glm::vec<N, double> result(0.0);
    for (int row = 0; row < N; ++row) {
        // The first term is assigned, not added to the 0.0 already there, because 0.0 + -0.0 is
        // +0.0. A row of zero entries keeps 0.0.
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

}  // namespace

glm::dmat4 rotationMatrix(double angleDegrees, glm::dvec3 axis) {
    // cos(radians(90)) is 6e-17, not 0: it would smear every quarter-turned coordinate
    double c = 0.0;
    double s = 0.0;
    const double quarterTurns = angleDegrees / 90.0;
    // NaN fails the first test; infinity passes it but fails the bound, which also keeps the cast
    // to long long in range.
    if (quarterTurns == std::floor(quarterTurns) && std::fabs(quarterTurns) < 1e15) {
        const double exactCos[] = {1.0, 0.0, -1.0, 0.0};
        const double exactSin[] = {0.0, 1.0, 0.0, -1.0};
        const long long index = static_cast<long long>(quarterTurns);
        // C++ remainders keep the sign of the dividend, hence the + 4: -90 degrees is index -1,
        // remainder -1, phase 3, so cosine 0 and sine -1.
        const int phase = static_cast<int>(((index % 4) + 4) % 4);
        c = exactCos[phase];
        s = exactSin[phase];
    } else {
        c = std::cos(glm::radians(angleDegrees));
        s = std::sin(glm::radians(angleDegrees));
    }
    // The axis may have any length but zero, which would fill the matrix with NaN.
    const glm::dvec3 u = glm::normalize(axis);
    const double t = 1.0 - c;
    glm::dmat4 rotation(1.0);  // columns, as glRotate's matrix is documented
    // Each column is where one axis lands: 90 degrees about z has c = 0, s = 1, t = 1, so this
    // column is (0, 1, 0) and x turns to y.
    rotation[0] = glm::dvec4(u.x * u.x * t + c, u.y * u.x * t + u.z * s, u.x * u.z * t - u.y * s, 0.0);
    rotation[1] = glm::dvec4(u.x * u.y * t - u.z * s, u.y * u.y * t + c, u.y * u.z * t + u.x * s, 0.0);
    rotation[2] = glm::dvec4(u.x * u.z * t + u.y * s, u.y * u.z * t - u.x * s, u.z * u.z * t + c, 0.0);
    return rotation;
}

SentGeometry interpretCalls(const std::vector<glrecorder::Call>& calls) {
    SentGeometry geometry;
    // The bottom matrix is never popped, so back() always has an element.
    std::vector<glm::dmat4> stack{glm::dmat4(1.0)};
    glm::dvec3 normal(0.0, 0.0, 1.0);
    // Points into geometry.blocks, which may reallocate when a block is added; it is therefore set
    // again right after each push_back.
    SentBlock* open = nullptr;
    for (const glrecorder::Call& call : calls) {
        glm::dmat4& top = stack.back();
        if (named(call, "glBegin")) {
            // Cuts off eight characters, the length of "glBegin" and one more; trianglesOf and
            // segmentsOf compare the whole remainder with a mode name.
            geometry.blocks.push_back(SentBlock{glrecorder::formatCall(call).substr(8), {}, {}});
            open = &geometry.blocks.back();
        } else if (named(call, "glEnd")) {
            open = nullptr;
        } else if (named(call, "glNormal3f")) {
            normal = firstThree(call);
        } else if (named(call, "glVertex3f") || named(call, "glVertex3d") || named(call, "glVertex4fv")) {
            glm::dvec4 point(firstThree(call), call.argumentCount == 4 ? call.arguments[3] : 1.0);
            const glm::dvec4 placed = transformed(top, point);
            // The 3x3 part leaves out translation. The result is not brought back to unit length,
            // so a scale shows in it.
            const glm::dvec3 turnedNormal = transformed(glm::dmat3(top), normal);
            // Dividing by w turns (2, 4, 6, 2) into (1, 2, 3). A vertex outside a block is
            // dropped.
            if (open) open->vertices.push_back({glm::dvec3(placed) / placed.w, turnedNormal, normal});
        } else if (open) {
            // Tested before the matrix calls, so a matrix call inside a block is listed as stray
            // and leaves the stack alone.
            open->strayCalls.push_back(glrecorder::formatCall(call));
        } else if (named(call, "glPushMatrix")) {
            // The push may move the stack's storage and leave top dangling; the next call takes it
            // afresh.
            stack.push_back(top);
            ++geometry.finalStackDepth;
        } else if (named(call, "glPopMatrix")) {
            if (stack.size() == 1) {
                geometry.poppedEmptyStack = true;
            } else {
                stack.pop_back();
            }
            // Counted even when nothing was popped: a pop followed by a push ends at depth 0, and
            // only poppedEmptyStack tells of it.
            --geometry.finalStackDepth;
        } else if (named(call, "glTranslatef")) {
            // Multiplies on the right, as GL does, so the matrix call sent last acts on a vertex
            // first.
            top = glm::translate(top, firstThree(call));
        } else if (named(call, "glRotatef")) {
            const glm::dvec3 axis(call.arguments[1], call.arguments[2], call.arguments[3]);
            top = top * rotationMatrix(call.arguments[0], axis);
        } else if (named(call, "glScalef")) {
            top = glm::scale(top, firstThree(call));
        }
    }
    geometry.unclosedBlock = open != nullptr;
    return geometry;
}

glm::dvec3 Triangle::centroid() const {
    return (corner[0]->position + corner[1]->position + corner[2]->position) / 3.0;
}

glm::dvec3 Triangle::cross() const {
    // Twice the triangle's area in length, and zero when the corners lie on one line.
    return glm::cross(corner[1]->position - corner[0]->position, corner[2]->position - corner[0]->position);
}

std::vector<Triangle> trianglesOf(const SentGeometry& geometry) {
    std::vector<Triangle> triangles;
    for (const SentBlock& block : geometry.blocks) {
        if (block.mode != "GL_TRIANGLES") continue;
        // Adding to i rather than subtracting from the unsigned size keeps an empty block from
        // wrapping round. Seven vertices give two triangles and the last vertex is ignored.
        for (std::size_t i = 0; i + 2 < block.vertices.size(); i += 3) {
            triangles.push_back({{&block.vertices[i], &block.vertices[i + 1], &block.vertices[i + 2]}});
        }
    }
    return triangles;
}

std::vector<Segment> segmentsOf(const SentGeometry& geometry) {
    std::vector<Segment> segments;
    for (const SentBlock& block : geometry.blocks) {
        if (block.mode != "GL_LINES") continue;
        for (std::size_t i = 0; i + 1 < block.vertices.size(); i += 2) {
            segments.push_back({block.vertices[i].position, block.vertices[i + 1].position});
        }
    }
    return segments;
}

}  // namespace meshgeometry
