#pragma once
// The WebGL2 side of the page's back end: one shader program that does GL 1.x's per-vertex
// lighting of light 0 with colour material, flat or smooth shading, and the few pieces of
// fixed state the frame sets (clear, viewport, depth test, polygon offset). It knows nothing of
// the GL 1.x calls; FixedFunctionBackend turns those into what it draws.

// One vertex as the fixed-function pipeline has it when glVertex is called: its position, the
// current normal and the current colour.
struct ShadedVertex {
    float position[4];
    float normal[3];
    float colour[4];
};

// What a draw is shaded with, all of it GL 1.x state at the time of the draw.
struct ShadingState {
    float modelview[16];  // column-major, as GL keeps it
    float projection[16];
    float normalMatrix[9];  // the inverse transpose of the modelview's upper 3x3
    bool lighting;
    bool light0;
    bool colourMaterial;  // the current colour is the ambient and diffuse material
    bool normalize;
    bool flat;  // a primitive takes the colour of its last vertex
    float lightAmbient[4];
    float lightDiffuse[4];
    float lightPosition[4];  // in eye coordinates, as glLightfv transformed it
};

enum class DrawnPrimitive { Points, Lines, Triangles };

class WebGl2Drawer {
public:
    // Compiles the program and makes the buffer; the page's WebGL2 context must be current.
    // false, with a line on stderr, when the shaders do not compile or link.
    bool start();

    void viewport(int x, int y, int width, int height);
    void clearColour(float r, float g, float b, float a);
    void clear(bool colour, bool depth);
    void depthTest(bool on);
    void polygonOffset(bool on, float factor, float units);

    // Waits until everything drawn so far is on the canvas (WebGL's finish may return before).
    void finish();

    // depthOffsets, when given, one a vertex: what polygon offset adds to each vertex's window
    // depth where WebGL's own offset does not reach (the edges of a polygon drawn as lines).
    void draw(DrawnPrimitive primitive, const ShadedVertex* vertices, int count, const ShadingState& state,
              const float* depthOffsets = nullptr);

private:
    unsigned program = 0;
    unsigned buffer = 0;
    unsigned offsetBuffer = 0;  // the depth offsets, for the draws that have them
    unsigned vertexArray = 0;
    int uniforms[12] = {};
};
