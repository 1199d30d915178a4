/*
 * Hosts the frame layer in a toolkit window: it keeps the settings and the selected primitive and
 * hands both to the functions in frame when the window draws. Most settings are copied into a
 * FrameSettings during draw(), so a changed member shows at the next redraw. The segment counts
 * instead reach the primitives through setSegments(), and the camera is set up only when the
 * context is not valid.
 */
#include "MyGLCanvas.h"

#include <FL/Fl.H>

#include "CanvasFrame.h"
#include "TraceLine.h"

namespace {

// The primitive of a type, or nullptr for a value outside 0 to 4. Every type has its case: a
// primitive missing here does not compile.
Shape* primitiveOf(const MyGLCanvas& canvas, OBJ_TYPE type) {
    switch (type) {
        case SHAPE_CUBE:
            return canvas.cube;
        case SHAPE_CYLINDER:
            return canvas.cylinder;
        case SHAPE_CONE:
            return canvas.cone;
        case SHAPE_SPHERE:
            return canvas.sphere;
        case SHAPE_TORUS:
            return canvas.torus;
    }
    return nullptr;
}

}  // namespace

MyGLCanvas::MyGLCanvas(int x, int y, int w, int h, const char* label)
    : Fl_Gl_Window(x, y, w, h, label),
      rotation(0.0f, 0.0f, 0.0f),
      cameraEye(frame::kCameraEye),
      wireframeOn(0),
      smoothOn(0),
      fillOn(1),
      normalsOn(0),
      segmentsX(10),
      segmentsY(10),
      scaleFactor(1.0f),
      currentType(SHAPE_CUBE),
      cube(nullptr),
      cylinder(nullptr),
      cone(nullptr),
      sphere(nullptr),
      torus(nullptr),
      currentShape(nullptr) {
    mode(FL_RGB | FL_DOUBLE | FL_ALPHA | FL_DEPTH);
    cube = new Cube;
    cylinder = new Cylinder;
    cone = new Cone;
    sphere = new Sphere;
    torus = new Torus;
    currentShape = cube;
    // Constructing a shape resets the shared counts to 10 and 10, so this comes after all five;
    // one call is enough for them all.
    currentShape->setSegments(segmentsX, segmentsY);
}

// currentShape points at one of these five, so it gets no delete of its own.
MyGLCanvas::~MyGLCanvas() {
    delete cube;
    delete cylinder;
    delete cone;
    delete sphere;
    delete torus;
}

void MyGLCanvas::setShape(OBJ_TYPE type) {
    currentType = type;
    Shape* chosen = primitiveOf(*this, type);
    // The fallback keeps currentShape non-null, which setSegments() and drawScene() rely on.
    // currentType still holds the value passed in, even when the cube stands in for it.
    currentShape = chosen ? chosen : cube;
    traceLine("set shape to: %d\n", static_cast<int>(type));
}

void MyGLCanvas::setSegments() { currentShape->setSegments(segmentsX, segmentsY); }

FrameSettings MyGLCanvas::frameSettings() const {
    FrameSettings settings;
    settings.rotation = rotation;
    settings.scale = scaleFactor;
    settings.normals = normalsOn != 0;
    settings.wireframe = wireframeOn != 0;
    settings.fill = fillOn != 0;
    settings.smooth = smoothOn != 0;
    return settings;
}

void MyGLCanvas::draw() {
    // the toolkit marks the context not valid when it creates it and after a size change
    if (!valid()) {
        traceLine("establishing GL context\n");
        frame::setViewport(w(), h());
        updateCamera(w(), h());
        // cameraEye is used only in this branch, so a new eye position takes effect when the
        // context is next marked not valid.
        frame::setUpLightAndDepth(cameraEye);
    }
    frame::beginFrame(frameSettings());
    drawAxis();
    drawScene();
}

void MyGLCanvas::updateCamera(int width, int height) { frame::updateCamera(width, height, cameraEye); }

void MyGLCanvas::drawAxis() { frame::drawAxis(); }

void MyGLCanvas::drawScene() { frame::drawScene(frameSettings(), *currentShape); }

int MyGLCanvas::handle(int event) {
    if (event == FL_KEYUP) traceLine("keyboard event: key pressed: %c\n", Fl::event_key());
    return Fl_Gl_Window::handle(event);
}

// No GL call is made here: the size change marks the context not valid, and the next draw() sets
// the viewport and camera.
void MyGLCanvas::resize(int x, int y, int w, int h) {
    Fl_Gl_Window::resize(x, y, w, h);
    traceLine("resize called\n");
}
