#include "CanvasFrame.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace frame {

namespace {

constexpr double kFieldOfViewDegrees = 45.0;
constexpr float kNearPlane = 0.1f;
constexpr double kFarPlane = 10.0;

constexpr GLfloat kClearGrey = 0.1f;
constexpr GLfloat kLightDiffuse[] = {0.9f, 0.9f, 0.9f, 1.0f};
constexpr GLfloat kLightAmbient[] = {0.2f, 0.2f, 0.2f, 1.0f};

class WholeSurface final : public SurfaceSender {
public:
    void send(Shape& shape) override { shape.draw(); }
};

}  // namespace

SurfaceSender& wholeSurface() {
    static WholeSurface whole;
    return whole;
}

void setUpContext(int width, int height, glm::vec3 cameraEye) {
    setViewport(width, height);
    updateCamera(width, height, cameraEye);
    setUpLightAndDepth(cameraEye);
}

void setViewport(int width, int height) { glViewport(0, 0, width, height); }

void setUpLightAndDepth(glm::vec3 cameraEye) {
    glClearColor(kClearGrey, kClearGrey, kClearGrey, 1.0f);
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

void updateCamera(int width, int height, glm::vec3 cameraEye) {
    // a canvas squeezed to no height keeps a finite aspect ratio
    const int visibleHeight = height > 0 ? height : 1;
    const float aspect = static_cast<float>(width) / static_cast<float>(visibleHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfViewDegrees, aspect, kNearPlane, kFarPlane);
    // the view lives in the projection matrix; the modelview carries only rotation and scale
    gluLookAt(cameraEye.x, cameraEye.y, cameraEye.z, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

void draw(const FrameSettings& settings, Shape& shape, SurfaceSender& surface) {
    beginFrame(settings);
    drawAxis();
    drawScene(settings, shape, surface);
}

void beginFrame(const FrameSettings& settings) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glShadeModel(settings.smooth ? GL_SMOOTH : GL_FLAT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(settings.rotation.x, 1.0f, 0.0f, 0.0f);
    glRotatef(settings.rotation.y, 0.0f, 1.0f, 0.0f);
    glRotatef(settings.rotation.z, 0.0f, 0.0f, 1.0f);
    glScalef(settings.scale, settings.scale, settings.scale);
}

void drawAxis() {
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

void drawScene(const FrameSettings& settings, Shape& shape, SurfaceSender& surface) {
    glPushMatrix();
    if (settings.normals) drawNormalPass(shape);
    if (settings.wireframe) drawWireframePass(shape);
    if (settings.fill) drawFilledPass(shape, surface);
    glPopMatrix();
}

void drawNormalPass(Shape& shape) {
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 0.0f, 0.0f);
    shape.drawNormal();
    glEnable(GL_LIGHTING);
}

void drawWireframePass(Shape& shape) {
    glDisable(GL_LIGHTING);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glColor3f(1.0f, 1.0f, 0.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    shape.draw();
    glEnable(GL_LIGHTING);
}

void drawFilledPass(Shape& shape, SurfaceSender& surface) {
    // front faces only: back faces keep whatever mode the wireframe pass left
    glEnable(GL_POLYGON_OFFSET_FILL);
    glColor3f(0.5f, 0.5f, 0.5f);
    glPolygonMode(GL_FRONT, GL_FILL);
    surface.send(shape);
}

}  // namespace frame
