#pragma once
#include <FL/Fl_Gl_Window.H>

#include <glm/glm.hpp>

#include "Cone.h"
#include "Cube.h"
#include "Cylinder.h"
#include "FrameSettings.h"
#include "Shape.h"
#include "Sphere.h"
#include "Torus.h"

// The GL drawing area: owns the five primitives, holds the settings the control panel writes,
// and draws every frame the axes and up to three passes over the selected primitive. The frame
// itself is the frame layer's; the canvas hosts it in the toolkit's window.
class MyGLCanvas : public Fl_Gl_Window {
public:
    // Settings, written by the window's callbacks through plain pointers and read every frame.
    glm::vec3 rotation;   // degrees about X, Y and Z
    glm::vec3 cameraEye;  // also where the light comes from
    int wireframeOn;
    int smoothOn;
    int fillOn;
    int normalsOn;
    int segmentsX;  // requested counts, passed on by setSegments()
    int segmentsY;
    float scaleFactor;

    OBJ_TYPE currentType;
    Cube* cube;
    Cylinder* cylinder;
    Cone* cone;
    Sphere* sphere;
    Torus* torus;
    Shape* currentShape;  // one of the five above, not owning

    MyGLCanvas(int x, int y, int w, int h, const char* label);
    ~MyGLCanvas() override;

    // Called by the window's radio buttons.
    void setShape(OBJ_TYPE type);
    // Called by the window's segment sliders: copies both requested counts into the counts
    // all primitives share.
    void setSegments();

    void draw() override;
    int handle(int event) override;
    void resize(int x, int y, int w, int h) override;

    // The steps of a frame, as the frame layer (CanvasFrame.h) draws them for this canvas; draw()
    // is their only caller.
    void updateCamera(int width, int height);
    void drawAxis();
    void drawScene();

private:
    // The settings as the frame reads them, taken afresh for every frame.
    FrameSettings frameSettings() const;
};
