#include "MyGLCanvas.h"

#include <FL/Fl.H>
#include <FL/gl.h>
#include <GL/glu.h>

#include <cstdio>

namespace {

constexpr double kFieldOfViewDegrees = 45.0;
constexpr float kNearPlane = 0.1f;
constexpr double kFarPlane = 10.0;

constexpr GLfloat kLightDiffuse[] = {0.9f, 0.9f, 0.9f, 1.0f};
constexpr GLfloat kLightAmbient[] = {0.2f, 0.2f, 0.2f, 1.0f};

}  // namespace

MyGLCanvas::MyGLCanvas(int x, int y, int w, int h, const char* label)
    : Fl_Gl_Window(x, y, w, h, label),
      rotation(0.0f, 0.0f, 0.0f),
      cameraEye(0.0f, 0.0f, 3.0f),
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
    currentShape->setSegments(segmentsX, segmentsY);
}

MyGLCanvas::~MyGLCanvas() {
    delete cube;
    delete cylinder;
    delete cone;
    delete sphere;
    delete torus;
}

void MyGLCanvas::setShape(OBJ_TYPE type) {
    currentType = type;
    switch (type) {
        case SHAPE_CYLINDER:
            currentShape = cylinder;
            break;
        case SHAPE_CONE:
            currentShape = cone;
            break;
        case SHAPE_SPHERE:
            currentShape = sphere;
            break;
        case SHAPE_TORUS:
            currentShape = torus;
            break;
        default:
            currentShape = cube;
            break;
    }
    printf("set shape to: %d\n", static_cast<int>(type));
}

void MyGLCanvas::setSegments() { currentShape->setSegments(segmentsX, segmentsY); }

void MyGLCanvas::setUpContext() {
    printf("establishing GL context\n");
    glViewport(0, 0, w(), h());
    updateCamera(w(), h());
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kLightDiffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, kLightAmbient);
    // GL turns the light's position by the modelview matrix current when it is given. An
    // identity here keeps the light at the camera's side; the previous frame's rotation, still
    // loaded after a resize, would turn it.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat lightPosition[] = {cameraEye.x, cameraEye.y, cameraEye.z, 0.0f};  // directional
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glPolygonOffset(1.0f, 1.0f);
    glFrontFace(GL_CCW);
}

void MyGLCanvas::draw() {
    // the toolkit marks the context not valid when it creates it and after a size change
    if (!valid()) setUpContext();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glShadeModel(smoothOn ? GL_SMOOTH : GL_FLAT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(rotation.x, 1.0f, 0.0f, 0.0f);
    glRotatef(rotation.y, 0.0f, 1.0f, 0.0f);
    glRotatef(rotation.z, 0.0f, 0.0f, 1.0f);
    glScalef(scaleFactor, scaleFactor, scaleFactor);
    drawAxis();
    drawScene();
}

void MyGLCanvas::updateCamera(int width, int height) {
    // a canvas squeezed to no height keeps a finite aspect ratio
    const int visibleHeight = height > 0 ? height : 1;
    const float aspect = static_cast<float>(width) / static_cast<float>(visibleHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfViewDegrees, aspect, kNearPlane, kFarPlane);
    // the view lives in the projection matrix; the modelview carries only rotation and scale
    gluLookAt(cameraEye.x, cameraEye.y, cameraEye.z, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

void MyGLCanvas::drawAxis() {
    glDisable(GL_LIGHTING);
    glPushMatrix();
    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(1.0f, 0.0f, 0.0f);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 1.0f, 0.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 1.0f);
    glEnd();
    glPopMatrix();
    glEnable(GL_LIGHTING);
}

void MyGLCanvas::drawScene() {
    glPushMatrix();
    if (normalsOn) {
        glDisable(GL_LIGHTING);
        glColor3f(1.0f, 0.0f, 0.0f);
        currentShape->drawNormal();
        glEnable(GL_LIGHTING);
    }
    if (wireframeOn) {
        glDisable(GL_LIGHTING);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glColor3f(1.0f, 1.0f, 0.0f);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        currentShape->draw();
        glEnable(GL_LIGHTING);
    }
    if (fillOn) {
        // front faces only: back faces keep whatever mode the wireframe pass left
        glEnable(GL_POLYGON_OFFSET_FILL);
        glColor3f(0.5f, 0.5f, 0.5f);
        glPolygonMode(GL_FRONT, GL_FILL);
        currentShape->draw();
    }
    glPopMatrix();
}

int MyGLCanvas::handle(int event) {
    if (event == FL_KEYUP) printf("keyboard event: key pressed: %c\n", Fl::event_key());
    return Fl_Gl_Window::handle(event);
}

void MyGLCanvas::resize(int x, int y, int w, int h) {
    Fl_Gl_Window::resize(x, y, w, h);
    puts("resize called");
}
