/*
 * Numbers the pane's rows by sending the primitive's passes again through observers, one row to a
 * call. indexPane sends the passes that are on through an Indexer, which counts each pass's rows
 * and, with a TriangleCounter, notes where the surface's triangles start and end; passRows sends a
 * single pass and formats a window of its rows. The triangle rows count on across passes while
 * passRows counts from 0 in its own pass, so going from one to the other means subtracting the
 * rows of the passes before. writePane leaves its text to the trace writer.
 */
#include "StreamPane.h"

#include <GL/gl.h>

#include "CallDecimals.h"
#include "CallText.h"
#include "RecordedPass.h"

using glrecorder::Call;
using glrecorder::GlFunction;

namespace {

// One pass at the shared counts, as the frame sends it.
void send(Shape& shape, glrecorder::Pass pass, glrecorder::CallObserver& observer) {
    // The shared counts are read at each call, so what passRows writes fits an index only while
    // the counts stay as they were in indexPane.
    glrecorder::recordPass(shape, pass, Shape::m_segmentsX, Shape::m_segmentsY, observer);
}

// Which triangle of the surface a call belongs to, as the step-through counts them: every third
// vertex in GL_TRIANGLES blocks ends one, and the normals sent before a vertex go with it.
class TriangleCounter {
public:
    // The call's triangle, from 1; 0 for a call of none.
    long triangleOf(const Call& call) {
        switch (call.function) {
            case GlFunction::glBegin:
                inTriangles = static_cast<GLenum>(call.arguments[0]) == GL_TRIANGLES;
                return 0;
            case GlFunction::glEnd:
                inTriangles = false;
                return 0;
            case GlFunction::glNormal3f:
                // vertices counts those already sent, so a normal goes with the vertex to come:
                // after three vertices, 3 / 3 + 1 gives triangle 2.
                return inTriangles ? vertices / 3 + 1 : 0;
            case GlFunction::glVertex3f:
            case GlFunction::glVertex3d:
            case GlFunction::glVertex4fv:
                if (!inTriangles) return 0;
                return vertices++ / 3 + 1;
            // no other call is part of a triangle; a call added to the list is named here by the build
            case GlFunction::glColor3f:
            case GlFunction::glPushMatrix:
            case GlFunction::glPopMatrix:
            case GlFunction::glLoadIdentity:
            case GlFunction::glMatrixMode:
            case GlFunction::glTranslatef:
            case GlFunction::glRotatef:
            case GlFunction::glScalef:
            case GlFunction::glViewport:
            case GlFunction::glClearColor:
            case GlFunction::glClear:
            case GlFunction::glLightfv:
            case GlFunction::glColorMaterial:
            case GlFunction::glEnable:
            case GlFunction::glDisable:
            case GlFunction::glPolygonOffset:
            case GlFunction::glFrontFace:
            case GlFunction::glShadeModel:
            case GlFunction::glPolygonMode:
            case GlFunction::glFlush:
            case GlFunction::glFinish:
            case GlFunction::gluPerspective:
            case GlFunction::gluLookAt:
            case GlFunction::glCullFace:
                return 0;
        }
        return 0;
    }

private:
    bool inTriangles = false;
    long vertices = 0;  // in triangle blocks, from the start of the pass
};

class Indexer final : public glrecorder::CallObserver {
public:
    explicit Indexer(PaneIndex& index) : index(index) {}

    void startPass(const PanePass& pass) {
        index.passes.push_back(&pass);
        index.passRows.push_back(0);
        // Triangle numbers restart with the pass, but row runs on, since triangleRows holds rows
        // of the whole pane.
        triangles = TriangleCounter();
        isSurface = pass.pass == glrecorder::Pass::Surface;  // the step-through's triangles are its
    }

    void onCall(const Call& call) override {
        const long triangle = isSurface ? triangles.triangleOf(call) : 0;
        if (triangle > 0) {
            // Two entries a triangle, so a number beyond the pairs held opens a new pair. With
            // glBegin at row 0 and three normal and vertex pairs at rows 1 to 6, row 1 pushes {1,
            // 1} and the later rows move its end to give {1, 6}; a normal at row 7 is triangle 2,
            // and 4 > 2 opens {7, 7}.
            if (static_cast<std::size_t>(triangle) * 2 > index.triangleRows.size()) {
                index.triangleRows.push_back(row);
                index.triangleRows.push_back(row);
            }
            index.triangleRows.back() = row;
        }
        ++index.passRows.back();
        ++row;
    }

private:
    PaneIndex& index;
    TriangleCounter triangles;
    bool isSurface = false;
    long row = 0;
};

class RowWriter final : public glrecorder::CallObserver {
public:
    RowWriter(long first, long count, bool decimals, std::string& text)
        : first(first), end(first + count), decimals(decimals), text(text) {}

    void onCall(const Call& call) override {
        if (row >= first && row < end) {
            char line[glrecorder::kCallTextMax + kCallDecimalsMax + 1];
            char* at = decimals ? appendCallDecimals(line, call) : glrecorder::appendCallText(line, call);
            *at++ = '\n';
            text.append(line, at);
        }
        // Rows outside the window are counted too, as the pass is sent from its start whatever
        // first is.
        ++row;
    }

private:
    const long first;
    const long end;
    const bool decimals;
    std::string& text;
    long row = 0;
};

}  // namespace

void indexPane(Shape& shape, const FrameSettings& settings, PaneIndex& index) {
    index.passes.clear();
    index.passRows.clear();
    index.triangleRows.clear();
    Indexer indexer(index);
    for (const PanePass& pass : kPanePasses) {
        if (!pass.isOn(settings)) continue;
        indexer.startPass(pass);
        send(shape, pass.pass, indexer);
    }
}

const PanePass* passOn(const FrameSettings& settings, int place) {
    for (const PanePass& pass : kPanePasses) {
        // place counts down only at passes that are on, because && skips the decrement for the
        // others: with the normals off and Fill on, place 0 gives the surface. A negative place,
        // or one past the last, ends in nullptr.
        if (pass.isOn(settings) && place-- == 0) return &pass;
    }
    return nullptr;
}

void passRows(Shape& shape, const PanePass& pass, long first, long count, bool decimals, std::string& text) {
    text.clear();
    RowWriter rows(first, count, decimals, text);
    send(shape, pass.pass, rows);
}

bool writePane(Shape& shape, const FrameSettings& settings, int segmentsX, int segmentsY, OutputBuffer& out) {
    bool written = true;
    for (const PanePass& pass : kPanePasses) {
        // writeTrace stands left of && so that the later passes are still written after one fails.
        // With no pass on, the result is true.
        if (pass.isOn(settings)) written = writeTrace(shape, pass.pass, segmentsX, segmentsY, out) && written;
    }
    return written;
}
