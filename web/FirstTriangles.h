#pragma once
// The page's step-through: the filled pass has the primitive send its surface through this
// stage, which hands the back end every call but the normals and vertices of the triangles past
// the first k, so that the back end draws what it is told, the first k triangles, in whatever GL
// state the frame leaves them. Each send counts from the first triangle again: a colouring that
// sends the surface twice (facing: its front faces, then its back faces) shows the same k both
// times. Nothing is kept between sends or frames.
#include "CanvasFrame.h"
#include "GlRecorder.h"

class FirstTriangles final : public frame::SurfaceSender, private glrecorder::CallObserver {
public:
    // next: the observer the calls go on to, the page's back end.
    explicit FirstTriangles(glrecorder::CallObserver& next) : next(next) {}

    // Shows the first count triangles of each send; a negative count shows them all.
    void show(long count) { limit = count; }

    // How many of a surface of this many triangles are shown.
    long shownOf(long triangles) const { return limit >= 0 && limit < triangles ? limit : triangles; }

    void send(Shape& shape) override;

private:
    void onCall(const glrecorder::Call& call) override;

    glrecorder::CallObserver& next;
    long limit = -1;
    long verticesLeft = 0;  // in triangle blocks, for the send under way
    bool inTriangles = false;
};
