#pragma once
// The page's GL: a back end behind the recorder that keeps the GL 1.x state the frame, the
// colourings and the primitives set (matrices, light 0, colour material, shading, polygon modes,
// polygon offset of filled and outlined polygons, face culling, the current normal and colour)
// and draws each glBegin/glEnd block with WebGL2 when it ends. Every
// GlFunction is handled; a value outside the subset the frame uses (another light, a primitive
// mode other than points, lines and triangles, ...) is reported once on stderr and ignored.
//
// Polygon modes have no WebGL counterpart: each triangle's facing is worked out as GL does, from
// its winding in window coordinates, and by it the triangle is culled (GL_CULL_FACE, glCullFace)
// or filled, outlined or marked by its face's mode; an outlined polygon's edges are offset in
// depth by its own slope, as GL offsets them. The back end draws what it is told and knows
// nothing of the page: a colouring or the step-through comes to it as the calls that show it.
// Nothing is allocated once the back end is built: a block longer than its buffers is drawn in
// parts, which draws the same, since nothing in GL may change inside a block. The buffers are
// shared by every back end (one a view), each of which keeps a GL state of its own. A line that
// the depth test would hide behind its own earlier copy is left out (DrawnLines.h).
#include <GL/gl.h>

#include "DrawnLines.h"
#include "GlMatrices.h"
#include "GlRecorder.h"
#include "WebGl2Drawer.h"

class FixedFunctionBackend final : public glrecorder::CallObserver {
public:
    explicit FixedFunctionBackend(WebGl2Drawer& drawer) : drawer(drawer) {}

    void onCall(const glrecorder::Call& call) override;

private:
    enum class FaceMode { Point, Line, Fill };

    static constexpr int kBlockVertices = 6 * 2048;  // whole triangles and whole lines

    void begin(unsigned mode);
    void vertex(float x, float y, float z, float w);
    void flushBlock();
    void drawTriangles();
    ShadingState shadingState() const;
    void enableCap(unsigned cap, bool on);
    void light(const glrecorder::Call& call);
    void polygonMode(unsigned face, unsigned mode);
    void cullFace(unsigned face);
    float lineOffset(const glm::mat4& toClip, const ShadedVertex* triangle) const;
    int lineTransform();
    void unsupported(const glrecorder::Call& call);

    WebGl2Drawer& drawer;
    GlMatrices matrices;
    DrawnLines drawnLines;

    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float normal[3] = {0.0f, 0.0f, 1.0f};
    bool lighting = false;
    bool light0 = false;
    bool colourMaterial = false;
    bool normalize = false;
    bool depthTest = false;
    bool offsetFill = false;
    bool offsetLine = false;
    bool cullFaces = false;
    unsigned culledFaces = GL_BACK;  // GL's first value
    bool smooth = true;
    bool counterClockwise = true;
    float offsetFactor = 0.0f;
    float offsetUnits = 0.0f;
    float viewportWidth = 0.0f;  // as glViewport set it
    float viewportHeight = 0.0f;
    FaceMode frontMode = FaceMode::Fill;
    FaceMode backMode = FaceMode::Fill;
    float lightAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float lightDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // light 0's defaults
    float lightPosition[4] = {0.0f, 0.0f, 1.0f, 0.0f};

    unsigned blockMode = 0;
    bool inBlock = false;

    int pendingCount = 0;
    // The block under way and what it is drawn as: one set for every back end, as the page's
    // views are drawn one after the other and no block of one starts before the other's ends.
    static inline ShadedVertex pending[kBlockVertices];
    static inline ShadedVertex filled[kBlockVertices];
    static inline ShadedVertex outlines[2 * kBlockVertices];
    static inline float outlineOffsets[2 * kBlockVertices];  // while GL_POLYGON_OFFSET_LINE is on
    static inline ShadedVertex marks[kBlockVertices];

    bool reported[glrecorder::kGlFunctionCount] = {};
};
