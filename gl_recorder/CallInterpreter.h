#pragma once
// The one reader of the call stream: follows the calls as GL would and hands the geometry to a
// sink as it goes, without storing a call or allocating. Vertices and normals are placed by the
// modelview matrix in force, in double precision (ModelSpace.h); matrix calls made while another
// matrix is selected (glMatrixMode) are not followed. Calls GL refuses are reported to the sink
// and then ignored, as GL ignores them: nothing is applied inside a block, and a push on a full
// stack or a pop with nothing pushed leaves the stack as it was.
#include <functional>

#include <glm/glm.hpp>

#include "GeometrySink.h"
#include "GlRecorder.h"
#include "ModelSpace.h"

namespace glrecorder {

class CallInterpreter final : public CallObserver, public VertexReader {
public:
    // The least modelview stack depth GL guarantees. A primitive pushes one level, the canvas
    // one more; a push beyond this is a StackOverflow.
    static constexpr int kStackLevels = 32;

    explicit CallInterpreter(GeometrySink& sink);

    void onCall(const Call& call) override;
    // The vertices and normals by their values, as onCall takes them from a Call.
    VertexReader* vertexReader() override { return this; }
    void onVertex(GlFunction function, double x, double y, double z) override;
    void onNormal(double x, double y, double z) override;

    bool blockOpen() const { return inBlock; }
    int stackDepth() const { return depth; }                               // matrices pushed and not popped
    const glm::dmat4& modelview() const { return stack[depth].matrix(); }  // the matrix in force

private:
    void beginBlock(const Call& call);
    void endBlock(const Call& call);
    void normal(const Call& call);
    void vertex(const Call& call);
    // Inside a block; the coordinates one by one, so that none is read back from memory just written.
    void sendVertex(GlFunction function, double x, double y, double z, double w);
    // A call GL refuses inside a block is reported to the sink as stray; outside one, its step
    // is taken, a matrix call's only while the modelview matrix is selected.
    using Step = void (CallInterpreter::*)(const Call& call);
    void outsideBlock(const Call& call, Step step);
    void onModelview(const Call& call, Step step);
    void selectMatrix(const Call& call);
    void pushMatrix(const Call& call);
    void popMatrix(const Call& call);
    void loadIdentity(const Call& call);
    void translate(const Call& call);
    void rotate(const Call& call);
    void scale(const Call& call);
    void lookAt(const Call& call);
    void perspective(const Call& call);
    const glm::dmat4& top() const { return stack[depth].matrix(); }
    void place(const glm::dmat4& matrix);  // as the top of the stack

    GeometrySink& sink;
    const bool placing;  // sink.placesVertices()
    Placement stack[kStackLevels];
    int depth = 0;
    bool modelviewSelected = true;  // GL starts in GL_MODELVIEW
    void placeNormal();
    glm::dvec3 currentNormal{0.0, 0.0, 1.0};
    glm::dvec3 placedNormal{0.0, 0.0, 1.0};  // by the matrix in force, where the sink places vertices
    bool normalSinceVertex = false;
    bool inBlock = false;
    int blockCorners = 0;   // the vertices of one primitive of the open block's mode (cornersOf)
    SentVertex corners[3];  // the open triangle's or line's vertices so far, and the one being sent
    int earlierCount = 0;
};

// What a stream left behind when it ended.
struct StreamEnd {
    int stackDepth;
    bool blockOpen;
};

// Runs drawing with the recorder discarding every call, and hands what it draws to sink as it goes.
StreamEnd interpretDrawing(const std::function<void()>& drawing, GeometrySink& sink);

}  // namespace glrecorder
