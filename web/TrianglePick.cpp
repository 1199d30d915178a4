#include "TrianglePick.h"

#include <cmath>

#include "CallInterpreter.h"
#include "CanvasFrame.h"
#include "GlMatrices.h"
#include "GlRecorder.h"
#include "RecordedPass.h"

namespace {

// The frame's matrix calls applied as the page's back end applies them, and its front faces.
class ViewFollower final : public glrecorder::CallObserver {
public:
    void onCall(const glrecorder::Call& call) override {
        if (call.function == glrecorder::GlFunction::glFrontFace) {
            counterClockwise = static_cast<unsigned>(call.arguments[0]) != GL_CW;
            return;
        }
        applyMatrixCall(matrices, call);
    }

    GlMatrices matrices;
    bool counterClockwise = true;
};

glm::vec4 placedInFloat(const glrecorder::SentVertex& corner) {
    return {static_cast<float>(corner.position.x), static_cast<float>(corner.position.y),
            static_cast<float>(corner.position.z), 1.0f};
}

// A corner in the drawing buffer's window coordinates (x and y in pixels from the bottom left,
// z the depth from 0 to 1), worked out in double from the frame's float matrix.
struct WindowPoint {
    double x, y, z;
    bool inFront;  // in front of the eye (w > 0)
};

WindowPoint onWindow(const FrameView& view, const glrecorder::SentVertex& corner) {
    const glm::dvec4 clip = glm::dmat4(view.toClip) * glm::dvec4(placedInFloat(corner));
    if (!(clip.w > 0.0)) return {0.0, 0.0, 0.0, false};
    return {(clip.x / clip.w + 1.0) * 0.5 * view.width, (clip.y / clip.w + 1.0) * 0.5 * view.height,
            (clip.z / clip.w + 1.0) * 0.5, true};
}

// Twice the signed area of (a, b, p) in the window.
double edge(const WindowPoint& a, const WindowPoint& b, double x, double y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

class PixelPick final : public glrecorder::GeometrySink {
public:
    PixelPick(const FrameView& view, double x, double y, long shown) : view(view), x(x), y(y), shown(shown) {}

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        const long number = ++sent;
        if (number > shown) return;
        const WindowPoint p = onWindow(view, a);
        const WindowPoint q = onWindow(view, b);
        const WindowPoint r = onWindow(view, c);
        if (!p.inFront || !q.inFront || !r.inFront) return;
        const double area = edge(p, q, r.x, r.y);
        if (area == 0.0) return;  // seen edge-on: it covers no pixel
        // barycentric weights of the pixel's centre, all of the area's sign inside
        const double u = edge(q, r, x, y) / area;
        const double v = edge(r, p, x, y) / area;
        const double w = edge(p, q, x, y) / area;
        if (u < 0.0 || v < 0.0 || w < 0.0) return;
        const double depth = u * p.z + v * q.z + w * r.z;
        if (depth < 0.0 || depth > 1.0) return;             // outside the near and far planes
        if (picked != 0 && !(depth < pickedDepth)) return;  // GL_LESS: the earlier keeps a tie
        picked = number;
        pickedDepth = depth;
    }

    long picked = 0;

private:
    const FrameView& view;
    const double x;
    const double y;
    const long shown;
    long sent = 0;
    double pickedDepth = 0.0;
};

class NumberedTriangle final : public glrecorder::GeometrySink {
public:
    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        found.corners[0] = a;
        found.corners[1] = b;
        found.corners[2] = c;
        ++count;
    }

    SentTriangle found;
    int count = 0;
};

// Hands the interpreter every call but the vertices of the triangles before and after the one
// wanted: it follows the matrices and the current normal as sent, and places only the three
// corners that matter, the most of its work spared. Whole triangles are left out, so the three
// make the interpreter's one triangle.
class OneTriangleOnly final : public glrecorder::CallObserver {
public:
    OneTriangleOnly(glrecorder::CallObserver& next, long number) : next(next), first(3 * (number - 1)) {}

    void onCall(const glrecorder::Call& call) override {
        switch (call.function) {
            case glrecorder::GlFunction::glBegin:
                inTriangles = static_cast<unsigned>(call.arguments[0]) == GL_TRIANGLES;
                break;
            case glrecorder::GlFunction::glEnd:
                inTriangles = false;
                break;
            case glrecorder::GlFunction::glVertex3f:
            case glrecorder::GlFunction::glVertex3d:
            case glrecorder::GlFunction::glVertex4fv:
                if (inTriangles) {
                    const long vertex = sent++;
                    if (vertex < first || vertex >= first + 3) return;
                }
                break;
            // every other call as it is; a call added to the list is named here by the build
            case glrecorder::GlFunction::glNormal3f:
            case glrecorder::GlFunction::glColor3f:
            case glrecorder::GlFunction::glPushMatrix:
            case glrecorder::GlFunction::glPopMatrix:
            case glrecorder::GlFunction::glLoadIdentity:
            case glrecorder::GlFunction::glMatrixMode:
            case glrecorder::GlFunction::glTranslatef:
            case glrecorder::GlFunction::glRotatef:
            case glrecorder::GlFunction::glScalef:
            case glrecorder::GlFunction::glViewport:
            case glrecorder::GlFunction::glClearColor:
            case glrecorder::GlFunction::glClear:
            case glrecorder::GlFunction::glLightfv:
            case glrecorder::GlFunction::glColorMaterial:
            case glrecorder::GlFunction::glEnable:
            case glrecorder::GlFunction::glDisable:
            case glrecorder::GlFunction::glPolygonOffset:
            case glrecorder::GlFunction::glFrontFace:
            case glrecorder::GlFunction::glShadeModel:
            case glrecorder::GlFunction::glPolygonMode:
            case glrecorder::GlFunction::glFlush:
            case glrecorder::GlFunction::glFinish:
            case glrecorder::GlFunction::gluPerspective:
            case glrecorder::GlFunction::gluLookAt:
            case glrecorder::GlFunction::glCullFace:
                break;
        }
        next.onCall(call);
    }

private:
    glrecorder::CallObserver& next;
    const long first;  // the wanted triangle's first vertex among those of triangle blocks
    long sent = 0;
    bool inTriangles = false;
};

}  // namespace

FrameView frameViewOf(const FrameSettings& settings, int width, int height) {
    ViewFollower follower;
    {
        const glrecorder::RecordingScope following(glrecorder::Mode::Discard, &follower);
        frame::setUpContext(width, height, frame::kCameraEye);
        frame::beginFrame(settings);
    }
    FrameView view;
    view.toClip = follower.matrices.projection() * follower.matrices.modelview();
    view.width = width;
    view.height = height;
    view.counterClockwise = follower.counterClockwise;
    return view;
}

long pickTriangle(Shape& shape, const FrameView& view, int column, int row, long shown) {
    PixelPick pick(view, column + 0.5, view.height - row - 0.5, shown);
    glrecorder::interpretPass(shape, glrecorder::Pass::Surface, Shape::m_segmentsX, Shape::m_segmentsY, pick);
    return pick.picked;
}

SentTriangle findTriangle(Shape& shape, long number) {
    NumberedTriangle numbered;
    if (number > 0) {
        glrecorder::CallInterpreter interpreter(numbered);
        OneTriangleOnly filter(interpreter, number);
        glrecorder::recordPass(shape, glrecorder::Pass::Surface, Shape::m_segmentsX, Shape::m_segmentsY, filter);
    }
    if (numbered.count == 1) numbered.found.number = number;
    return numbered.found;
}

bool facesFront(const SentTriangle& triangle, const FrameView& view) {
    const float winding = windingOnScreen(view.toClip, placedInFloat(triangle.corners[0]),
                                          placedInFloat(triangle.corners[1]), placedInFloat(triangle.corners[2]));
    return facesFront(winding, view.counterClockwise);
}
