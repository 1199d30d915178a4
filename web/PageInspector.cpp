// The page's triangle inspector: the triangle a pixel of the canvas shows, the one selected and
// its numbers as sent, for the page's script (web/script/inspector.js), and its mark in the frame.
// A selection belongs to the surface it was made on: once the shape or its counts change it
// holds no more, as triangle n of another surface is another triangle.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <GL/gl.h>

#include <cmath>
#include <string>

#include "CallText.h"
#include "FormatParts.h"
#include "HexFloatText.h"
#include "PageCanvas.h"
#include "PageCanvasSize.h"
#include "PageFrames.h"
#include "PageInspector.h"
#include "PrimitiveCatalog.h"
#include "TrianglePick.h"

namespace {

// Magenta, a colour none of the frame's parts has: the lit grey, the colourings' viridis and
// blue and orange, the yellow wireframe, the red normal lines and the axes.
constexpr GLfloat kMarkColour[] = {1.0f, 0.0f, 1.0f};

struct Selection {
    long number = 0;  // 1 for the first triangle sent; 0 for none
    OBJ_TYPE type = SHAPE_CUBE;
    int segmentsX = 0;
    int segmentsY = 0;
};

Selection selection;

Shape& shownShape() {
    PageCanvas& canvas = pageCanvas();
    return canvas.primitives().of(canvas.shapeType());
}

// The selected triangle's number while the surface is the one it was selected on, else 0.
long selectedNumber() {
    const bool holds = selection.type == pageCanvas().shapeType() && selection.segmentsX == Shape::m_segmentsX &&
                       selection.segmentsY == Shape::m_segmentsY;
    if (!holds) selection.number = 0;
    return selection.number;
}

FrameView canvasView() {
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(kCanvasSelector, &width, &height);
    return frameViewOf(pageCanvas().settings, width, height);
}

// ---- the numbers as JSON text, every number a string as written ----

void addText(std::string& out, const std::string& text) { out += "\"" + text + "\""; }

std::string hexText(double value) {
    char text[kHexFloatTextMax];
    return std::string(text, appendHexFloat(text, value));
}

// ["exact", ...] and ["decimal", ...] of the first count coordinates
template <typename Vector>
void addCoordinates(std::string& out, const char* name, const Vector& v, int count) {
    std::string exact;
    std::string decimal;
    for (int axis = 0; axis < count; ++axis) {
        const char* separator = axis ? "," : "";
        exact += separator;
        addText(exact, hexText(v[axis]));
        decimal += separator;
        addText(decimal, roundTripText(v[axis]));
    }
    out += std::string("\"") + name + "\":[" + exact + "],\"" + name + "Decimal\":[" + decimal + "]";
}

std::string describe(const SentTriangle& triangle, const FrameView& view) {
    const PrimitiveKind& kind = *primitiveKindOf(pageCanvas().shapeType());
    const glm::dvec3& a = triangle.corners[0].position;
    const glm::dvec3& b = triangle.corners[1].position;
    const glm::dvec3& c = triangle.corners[2].position;
    std::string out = "{\"number\":" + std::to_string(triangle.number) +
                      ",\"count\":" + std::to_string(pageCanvas().surfaceTriangles()) + ",\"facing\":";
    addText(out, facesFront(triangle, view) ? "front" : "back");
    out += ",\"area\":";
    addText(out, roundTripText(0.5 * glm::length(glm::cross(b - a, c - a))));
    out += ",\"centroidDistance\":";
    addText(out, roundTripText(std::fabs(kind.signedDistance((a + b + c) / 3.0))));
    out += ",\"corners\":[";
    for (int k = 0; k < 3; ++k) {
        const glrecorder::SentVertex& corner = triangle.corners[k];
        if (k) out += ",";
        out += "{\"call\":";
        addText(out, glrecorder::functionName(corner.call));
        out += ",";
        addCoordinates(out, "vertex", corner.sentPosition, corner.call == glrecorder::GlFunction::glVertex4fv ? 4 : 3);
        out += ",";
        addCoordinates(out, "normal", corner.sentNormal, 3);
        out += ",\"distance\":";
        addText(out, roundTripText(std::fabs(kind.signedDistance(corner.position))));
        out += "}";
    }
    return out + "]}";
}

}  // namespace

void markSelectedTriangle() {
    const long number = selectedNumber();
    if (number == 0) return;
    const SentTriangle triangle = findTriangle(shownShape(), number);
    if (triangle.number == 0) return;
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glColor3f(kMarkColour[0], kMarkColour[1], kMarkColour[2]);
    glBegin(GL_LINES);
    for (int k = 0; k < 3; ++k) {
        for (const glrecorder::SentVertex* end : {&triangle.corners[k], &triangle.corners[(k + 1) % 3]}) {
            glVertex3f(static_cast<float>(end->position.x), static_cast<float>(end->position.y),
                       static_cast<float>(end->position.z));
        }
    }
    glEnd();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}

extern "C" {

// The number of the front-most of the first `shown` triangles at (x, y) of the drawing buffer,
// in pixels from its top left (the pixel that point lies in); 0 where none is.
EMSCRIPTEN_KEEPALIVE double gaveron_pick_triangle(double x, double y, double shown) {
    const FrameView view = canvasView();
    if (!(x >= 0.0 && y >= 0.0 && x < view.width && y < view.height)) return 0.0;
    return static_cast<double>(pickTriangle(shownShape(), view, static_cast<int>(std::floor(x)),
                                            static_cast<int>(std::floor(y)), static_cast<long>(shown)));
}

// Selects the triangle of that number (1 to the surface's count) and marks it; 0 clears the
// selection. Returns 0, selecting nothing, for a number the surface has no triangle of.
EMSCRIPTEN_KEEPALIVE int gaveron_select_triangle(double number) {
    const long count = pageCanvas().surfaceTriangles();
    if (!(number >= 0.0 && number <= static_cast<double>(count)) || number != std::floor(number)) return 0;
    selection = {static_cast<long>(number), pageCanvas().shapeType(), Shape::m_segmentsX, Shape::m_segmentsY};
    drawOnNextFrame();
    return 1;
}

// The selected triangle's number, or 0 for none (also once the shape or the counts changed).
EMSCRIPTEN_KEEPALIVE double gaveron_selected_triangle() { return static_cast<double>(selectedNumber()); }

// The selected triangle's numbers as JSON: number, count, facing, area, centroidDistance, and
// for each corner the call, the vertex and the current normal as sent (exact, as printf's %a
// writes them, and as the shortest decimals that read back to them) and its distance from the
// exact surface; "null" while none is selected.
EMSCRIPTEN_KEEPALIVE const char* gaveron_triangle_numbers() {
    static std::string text;
    const long number = selectedNumber();
    const SentTriangle triangle = findTriangle(shownShape(), number);
    text = triangle.number ? describe(triangle, canvasView()) : "null";
    return text.c_str();
}

}  // extern "C"
