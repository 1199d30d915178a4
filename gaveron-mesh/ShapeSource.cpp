#include "ShapeSource.h"

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "GlRecorder.h"
#include "RecordedGeometry.h"

namespace {

// m * v, leaving out the terms whose matrix entry is zero, as the recorder's interpreter does:
// under the identity or a quarter turn a coordinate comes through untouched, sign of zero too.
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

bool named(const glrecorder::Call& call, const char* name) { return std::strcmp(call.name, name) == 0; }

glm::dvec3 firstThree(const glrecorder::Call& call) {
    return {call.arguments[0], call.arguments[1], call.arguments[2]};
}

// Reads the calls as they arrive: the matrix stack and the current normal, and the corners of
// the open block, handed to the sink three (GL_TRIANGLES) or two (GL_LINES) at a time.
class StreamingInterpreter {
public:
    explicit StreamingInterpreter(MeshSink& sink) : m_sink(sink) {}

    static void observe(const glrecorder::Call& call, void* context) {
        static_cast<StreamingInterpreter*>(context)->take(call);
    }

private:
    static constexpr int kStackDepth = 32;  // GL's own minimum for the modelview stack
    enum class Block { None, Triangles, Lines, Other };

    void take(const glrecorder::Call& call) {
        glm::dmat4& top = m_stack[m_depth];
        if (named(call, "glBegin")) {
            const unsigned mode = static_cast<unsigned>(call.arguments[0]);
            m_block = mode == 0x0004 ? Block::Triangles : mode == 0x0001 ? Block::Lines : Block::Other;
            m_corners = 0;
        } else if (named(call, "glEnd")) {
            m_block = Block::None;
        } else if (named(call, "glNormal3f")) {
            m_normal = firstThree(call);
        } else if (named(call, "glVertex3f") || named(call, "glVertex3d") || named(call, "glVertex4fv")) {
            if (m_block == Block::None || m_block == Block::Other) return;
            const glm::dvec4 point(firstThree(call), call.argumentCount == 4 ? call.arguments[3] : 1.0);
            const glm::dvec4 placed = transformed(top, point);
            m_corner[m_corners++] = {glm::dvec3(placed) / placed.w, transformed(glm::dmat3(top), m_normal)};
            if (m_block == Block::Triangles && m_corners == 3) {
                m_sink.triangle(m_corner[0], m_corner[1], m_corner[2]);
                m_corners = 0;
            } else if (m_block == Block::Lines && m_corners == 2) {
                m_sink.line(m_corner[0].position, m_corner[1].position);
                m_corners = 0;
            }
        } else if (m_block != Block::None) {
            return;
        } else if (named(call, "glPushMatrix")) {
            if (m_depth + 1 < kStackDepth) {
                m_stack[m_depth + 1] = top;
                ++m_depth;
            }
        } else if (named(call, "glPopMatrix")) {
            if (m_depth > 0) --m_depth;
        } else if (named(call, "glTranslatef")) {
            top = glm::translate(top, firstThree(call));
        } else if (named(call, "glRotatef")) {
            const glm::dvec3 axis(call.arguments[1], call.arguments[2], call.arguments[3]);
            top = top * meshgeometry::rotationMatrix(call.arguments[0], axis);
        } else if (named(call, "glScalef")) {
            top = glm::scale(top, firstThree(call));
        }
    }

    MeshSink& m_sink;
    glm::dmat4 m_stack[kStackDepth] = {glm::dmat4(1.0)};
    int m_depth = 0;
    glm::dvec3 m_normal{0.0, 0.0, 1.0};
    Block m_block = Block::None;
    MeshCorner m_corner[3];
    int m_corners = 0;
};

}  // namespace

ShapeSource::ShapeSource(Shape& shape, const char* name, int segmentsX, int segmentsY)
    : m_shape(shape), m_name(name), m_segmentsX(segmentsX), m_segmentsY(segmentsY) {}

void ShapeSource::sendTriangles(MeshSink& sink) const { run(&Shape::draw, sink); }

void ShapeSource::sendLines(MeshSink& sink) const { run(&Shape::drawNormal, sink); }

void ShapeSource::run(void (Shape::*pass)(), MeshSink& sink) const {
    m_shape.setSegments(m_segmentsX, m_segmentsY);
    StreamingInterpreter interpreter(sink);
    const glrecorder::Mode before = glrecorder::mode();
    glrecorder::setMode(glrecorder::Mode::Discard);
    glrecorder::setObserver(&StreamingInterpreter::observe, &interpreter);
    (m_shape.*pass)();
    glrecorder::setObserver(nullptr, nullptr);
    glrecorder::setMode(before);
}
