#pragma once
// The page's GL: a back end behind the recorder that keeps the GL 1.x state the frame and the
// primitives set (matrices, light 0, colour material, shading, polygon modes and offset, the
// current normal and colour) and draws each glBegin/glEnd block with WebGL2 when it ends. Every
// GlFunction is handled; a value outside the subset the frame uses (another light, a primitive
// mode other than points, lines and triangles, ...) is reported once on stderr and ignored.
//
// Polygon modes have no WebGL counterpart: each triangle's facing is worked out as GL does, from
// its winding in window coordinates, and it is filled, outlined or marked by its face's mode.
// Nothing is allocated once the back end is built: a block longer than its buffers is drawn in
// parts, which draws the same, since nothing in GL may change inside a block.
#include "GlMatrices.h"
#include "GlRecorder.h"
#include "WebGl2Drawer.h"

class FixedFunctionBackend final : public glrecorder::CallObserver {
public:
    explicit FixedFunctionBackend(WebGl2Drawer& drawer) : drawer(drawer) {}

    void onCall(const glrecorder::Call& call) override;

    // Triangles the surface's blocks draw at most, counted as they are sent since the last
    // glClear: the page's step-through shows the first k of them, each in its face's mode, and
    // nothing of the rest; a negative limit shows all. The surface's blocks are the triangle
    // blocks sent while front faces are filled (the filled pass; the wireframe pass outlines both
    // faces and stays whole), whatever mode back faces were left in.
    void limitSurfaceTriangles(long limit) { triangleLimit = limit; }

    // How filled triangles are coloured until told otherwise: lit as GL lights them, or flat and
    // unlit, in the colour of their place among the surface's count triangles (Order) or of
    // their facing.
    enum class Colouring { Lit, Order, Facing };
    void colourFilledTriangles(Colouring colouring, long count) {
        fillColouring = colouring;
        colouredCount = count;
    }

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
    void unsupported(const glrecorder::Call& call);

    WebGl2Drawer& drawer;
    GlMatrices matrices;

    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float normal[3] = {0.0f, 0.0f, 1.0f};
    bool lighting = false;
    bool light0 = false;
    bool colourMaterial = false;
    bool normalize = false;
    bool depthTest = false;
    bool offsetFill = false;
    bool smooth = true;
    bool counterClockwise = true;
    float offsetFactor = 0.0f;
    float offsetUnits = 0.0f;
    FaceMode frontMode = FaceMode::Fill;
    FaceMode backMode = FaceMode::Fill;
    float lightAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float lightDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // light 0's defaults
    float lightPosition[4] = {0.0f, 0.0f, 1.0f, 0.0f};

    unsigned blockMode = 0;
    bool inBlock = false;
    long triangleLimit = -1;
    Colouring fillColouring = Colouring::Lit;
    long colouredCount = 0;
    long surfaceTrianglesSent = 0;  // since the last glClear

    int pendingCount = 0;
    ShadedVertex pending[kBlockVertices];
    ShadedVertex filled[kBlockVertices];
    ShadedVertex outlines[2 * kBlockVertices];
    ShadedVertex marks[kBlockVertices];

    bool reported[glrecorder::kGlFunctionCount] = {};
};
