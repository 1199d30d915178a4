// The canvas, constructed but never shown: its frames run against the call recorder.
#include <gtest/gtest.h>

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <GL/gl.h>

#include <cmath>

#include "CallInterpreter.h"
#include "CallText.h"
#include "MyGLCanvas.h"
#include "PrimitiveCatalog.h"
#include "RecordedCalls.h"

using testsupport::captureStdout;
using testsupport::expectSameCalls;
using testsupport::hex;
using testsupport::line;
using testsupport::recordCalls;
using testsupport::recordLines;

namespace {

// Stands in for a primitive: one empty block per call, so a frame shows where each pass ran.
struct PassMarker : Shape {
    OBJ_TYPE getType() override { return SHAPE_CUBE; }
    // Triangles here and lines in drawNormal, so the two kinds of pass can be told apart in a
    // recorded frame.
    void draw() override {
        glBegin(GL_TRIANGLES);
        glEnd();
    }
    void drawNormal() override {
        glBegin(GL_LINES);
        glEnd();
    }
};

// Put together by hand because the light's parameter is a GL name in the text, while the values
// are in exact hexadecimal.
std::string lightLine(const char* parameter, float a, float b, float c, float d) {
    return std::string("glLightfv GL_LIGHT0 ") + parameter + " " + hex(a) + " " + hex(b) + " " + hex(c) + " " + hex(d);
}

// The order is part of the expectation. gluLookAt comes while the projection is selected, so the
// camera is in that matrix, and the light's position is given just after the modelview becomes the
// identity. GL turns the position by the modelview of that moment, so any rotation left there
// would move the light.
std::vector<std::string> contextSetup(int width, int height) {
    // Divided as floats, because the text shows the exact value: 640 / 580 computed in double has
    // other low bits.
    const float aspect = float(width) / float(height);
    return {
        line("glViewport", {0, 0, double(width), double(height)}),
        "glMatrixMode GL_PROJECTION",
        "glLoadIdentity",
        line("gluPerspective", {45.0, aspect, 0.1f, 10.0}),
        line("gluLookAt", {0, 0, 3, 0, 0, 0, 0, 1, 0}),
        line("glClearColor", {0.1f, 0.1f, 0.1f, 1.0f}),
        lightLine("GL_DIFFUSE", 0.9f, 0.9f, 0.9f, 1.0f),
        lightLine("GL_AMBIENT", 0.2f, 0.2f, 0.2f, 1.0f),
        "glMatrixMode GL_MODELVIEW",
        "glLoadIdentity",
        lightLine("GL_POSITION", 0.0f, 0.0f, 3.0f, 0.0f),
        "glColorMaterial GL_FRONT_AND_BACK GL_AMBIENT_AND_DIFFUSE",
        "glEnable GL_COLOR_MATERIAL",
        "glEnable GL_LIGHTING",
        "glEnable GL_LIGHT0",
        "glEnable GL_NORMALIZE",
        "glEnable GL_DEPTH_TEST",
        line("glPolygonOffset", {1, 1}),
        "glFrontFace GL_CCW",
    };
}

struct Flags {
    bool normals, wire, fill, smooth;
};

// Gives the calls of one frame in order: clear, shading, the scene's turn and scale, the three
// axes with lighting off, then the passes the flags ask for. The scale is issued last and so
// reaches a vertex first, followed by the turns about Z, Y and X.
std::vector<std::string> frame(const Flags& flags, glm::vec3 rotation, float scale) {
    std::vector<std::string> calls = {
        "glClear GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT",
        flags.smooth ? "glShadeModel GL_SMOOTH" : "glShadeModel GL_FLAT",
        "glMatrixMode GL_MODELVIEW",
        "glLoadIdentity",
        line("glRotatef", {rotation.x, 1, 0, 0}),
        line("glRotatef", {rotation.y, 0, 1, 0}),
        line("glRotatef", {rotation.z, 0, 0, 1}),
        line("glScalef", {scale, scale, scale}),
        "glDisable GL_LIGHTING",
        "glPushMatrix",
        "glBegin GL_LINES",
        line("glColor3f", {1, 0, 0}),
        line("glVertex3f", {0, 0, 0}),
        line("glVertex3f", {1, 0, 0}),
        line("glColor3f", {0, 1, 0}),
        line("glVertex3f", {0, 0, 0}),
        line("glVertex3f", {0, 1, 0}),
        line("glColor3f", {0, 0, 1}),
        line("glVertex3f", {0, 0, 0}),
        line("glVertex3f", {0, 0, 1}),
        "glEnd",
        "glPopMatrix",
        "glEnable GL_LIGHTING",
        "glPushMatrix",
    };
    // Appends to calls through a reference, so the order of the blocks below is the order expected
    // of the frame.
    auto add = [&calls](std::initializer_list<std::string> more) { calls.insert(calls.end(), more); };
    if (flags.normals) {
        add({"glDisable GL_LIGHTING", line("glColor3f", {1, 0, 0}), "glBegin GL_LINES", "glEnd",
             "glEnable GL_LIGHTING"});
    }
    if (flags.wire) {
        add({"glDisable GL_LIGHTING", "glEnable GL_POLYGON_OFFSET_FILL", line("glColor3f", {1, 1, 0}),
             "glPolygonMode GL_FRONT_AND_BACK GL_LINE", "glBegin GL_TRIANGLES", "glEnd", "glEnable GL_LIGHTING"});
    }
    // Fill comes last and stays lit. The offset of (1, 1) pushes filled faces back in depth, so
    // lines drawn earlier on the same surface stay in front.
    if (flags.fill) {
        add({"glEnable GL_POLYGON_OFFSET_FILL", line("glColor3f", {0.5f, 0.5f, 0.5f}), "glPolygonMode GL_FRONT GL_FILL",
             "glBegin GL_TRIANGLES", "glEnd"});
    }
    // Matches the glPushMatrix that ends the fixed part, so with no pass asked for the two stand
    // next to each other.
    add({"glPopMatrix"});
    return calls;
}

class CanvasTest : public testing::Test {
protected:
    MyGLCanvas canvas{10, 10, 640, 580, nullptr};
    PassMarker marker;

    // Replaces the canvas's own primitive, so a frame's calls do not depend on the geometry of a
    // real shape.
    void SetUp() override { canvas.currentShape = &marker; }

    std::vector<std::string> drawFrame() {
        return recordLines([&] { canvas.draw(); });
    }
};

std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

TEST_F(CanvasTest, StartsWithTheDefaultSettings) {
    EXPECT_EQ(canvas.mode(), FL_RGB | FL_DOUBLE | FL_ALPHA | FL_DEPTH);
    EXPECT_EQ(canvas.rotation, glm::vec3(0.0f));
    EXPECT_EQ(canvas.cameraEye, glm::vec3(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(canvas.wireframeOn, 0);
    EXPECT_EQ(canvas.smoothOn, 0);
    EXPECT_EQ(canvas.fillOn, 1);
    EXPECT_EQ(canvas.normalsOn, 0);
    EXPECT_EQ(canvas.segmentsX, 10);
    EXPECT_EQ(canvas.segmentsY, 10);
    EXPECT_EQ(canvas.scaleFactor, 1.0f);
    EXPECT_EQ(canvas.currentType, SHAPE_CUBE);
    EXPECT_EQ(Shape::m_segmentsX, 10);
    EXPECT_EQ(Shape::m_segmentsY, 10);
}

// The canvas starts out not valid, so its first draw sets up the context before the frame. Output
// and GL calls are captured together in one draw, as a second would record a different state.
TEST_F(CanvasTest, FirstFrameSetsUpTheContextThenDraws) {
    std::vector<std::string> calls;
    const std::string printed = captureStdout([&] { calls = drawFrame(); });
    EXPECT_EQ(printed, "establishing GL context\n");
    expectSameCalls(joined(contextSetup(640, 580), frame({false, false, true, false}, glm::vec3(0.0f), 1.0f)), calls);
}

TEST_F(CanvasTest, ValidContextFramesRunOnlyThePassesTheirFlagsAsk) {
    // Marks the context as set up, so draw must skip the set-up: nothing is printed and the calls
    // begin with the clear.
    canvas.valid(1);
    // Three different angles and a scale other than 1, so swapped axes or a value not passed on
    // would show.
    canvas.rotation = glm::vec3(30.0f, -45.0f, 120.0f);
    canvas.scaleFactor = 1.25f;
    // Counts through the 16 combinations, one bit a flag: 6, for instance, is wire and fill
    // without normals or smooth shading.
    for (int bits = 0; bits < 16; ++bits) {
        const Flags flags{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
        SCOPED_TRACE(testing::Message() << "normals " << flags.normals << " wire " << flags.wire << " fill "
                                        << flags.fill << " smooth " << flags.smooth);
        canvas.normalsOn = flags.normals;
        canvas.wireframeOn = flags.wire;
        canvas.fillOn = flags.fill;
        canvas.smoothOn = flags.smooth ? 7 : 0;  // any non-zero value turns a flag on
        std::vector<std::string> calls;
        EXPECT_EQ(captureStdout([&] { calls = drawFrame(); }), "");
        expectSameCalls(frame(flags, canvas.rotation, canvas.scaleFactor), calls);
    }
}

// Numbers outside the catalog, here 7 and -1, select the cube, yet currentType and the printed
// line keep the number asked for.
TEST_F(CanvasTest, SetShapeSelectsThePrimitiveAndPrintsItsNumber) {
    struct Case {
        int type;
        Shape* expected;
    };
    const Case cases[] = {{SHAPE_CYLINDER, canvas.cylinder},
                          {SHAPE_CONE, canvas.cone},
                          {SHAPE_SPHERE, canvas.sphere},
                          {SHAPE_TORUS, canvas.torus},
                          {SHAPE_CUBE, canvas.cube},
                          {7, canvas.cube},
                          {-1, canvas.cube}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Starts from a shape other than the expected one, the torus for the sphere and the sphere
        // for the rest; otherwise a setShape that did nothing could pass.
        canvas.currentShape = canvas.sphere == c.expected ? static_cast<Shape*>(canvas.torus) : canvas.sphere;
        const std::string printed = captureStdout([&] { canvas.setShape(static_cast<OBJ_TYPE>(c.type)); });
        EXPECT_EQ(printed, "set shape to: " + std::to_string(c.type) + "\n");
        EXPECT_EQ(canvas.currentShape, c.expected);
        EXPECT_EQ(static_cast<int>(canvas.currentType), c.type);
    }
    // every primitive of the catalog has its own, of its type
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        SCOPED_TRACE(kind.name);
        captureStdout([&] { canvas.setShape(kind.type); });
        EXPECT_EQ(canvas.currentShape->getType(), kind.type);
    }
}

// The counts are static members of Shape, so setting them through the current shape, here the
// cone, reaches the other primitives too. With X at 25 and Y still at its default the pair is 25
// and 10, then 25 and 4.
TEST_F(CanvasTest, SetSegmentsPassesBothRequestedCountsToEveryPrimitive) {
    canvas.currentShape = canvas.cone;
    canvas.segmentsX = 25;
    canvas.setSegments();
    EXPECT_EQ(Shape::m_segmentsX, 25);
    EXPECT_EQ(Shape::m_segmentsY, 10);
    canvas.segmentsY = 4;
    canvas.setSegments();
    EXPECT_EQ(Shape::m_segmentsX, 25);
    EXPECT_EQ(Shape::m_segmentsY, 4);
}

TEST_F(CanvasTest, KeyReleasesArePrintedAndKeyPressesAreNot) {
    // FLTK keeps the latest key in this static; with no event loop running, the test sets it
    // itself.
    Fl::e_keysym = 'q';
    EXPECT_EQ(captureStdout([&] { canvas.handle(FL_KEYDOWN); }), "");
    EXPECT_EQ(captureStdout([&] { canvas.handle(FL_KEYUP); }), "keyboard event: key pressed: q\n");
}

TEST_F(CanvasTest, ResizeIsPrintedAndTheNextFrameSetsUpTheNewSize) {
    // Valid beforehand, so the second set-up can come from nothing but the resize, which makes the
    // context invalid again.
    canvas.valid(1);
    EXPECT_EQ(captureStdout([&] { canvas.resize(10, 10, 400, 300); }), "resize called\n");
    EXPECT_EQ(canvas.w(), 400);
    EXPECT_EQ(canvas.h(), 300);
    std::vector<std::string> calls;
    EXPECT_EQ(captureStdout([&] { calls = drawFrame(); }), "establishing GL context\n");
    expectSameCalls(joined(contextSetup(400, 300), frame({false, false, true, false}, glm::vec3(0.0f), 1.0f)), calls);
}

// Width divided by a height of 0 would be infinite and reach gluPerspective as the aspect, so each
// recorded argument is checked to be finite.
TEST_F(CanvasTest, ZeroHeightKeepsTheProjectionFinite) {
    captureStdout([&] { canvas.resize(10, 10, 640, 0); });
    std::vector<glrecorder::Call> calls;
    captureStdout([&] { calls = recordCalls([&] { canvas.draw(); }); });
    // Without this the test would also pass if the frame skipped the projection altogether.
    bool sawPerspective = false;
    for (const glrecorder::Call& call : calls) {
        sawPerspective |= call.function == glrecorder::GlFunction::gluPerspective;
        for (int i = 0; i < call.argumentCount; ++i) {
            EXPECT_TRUE(std::isfinite(call.arguments[i])) << glrecorder::formatCall(call);
        }
    }
    EXPECT_TRUE(sawPerspective);
}

namespace {

// Collects the light position as GL stores it: in eye space, turned by the modelview matrix in
// force when it was given.
class EyeSpaceLight final : public glrecorder::CallObserver, public glrecorder::GeometrySink {
public:
    std::vector<glm::dvec4> positions;

    // Every call goes to the interpreter first, which keeps its modelview in step with the stream.
    // For glLightfv, a[0] is the light, a[1] the parameter and a[2] to a[5] the position.
    void onCall(const glrecorder::Call& call) override {
        interpreter.onCall(call);
        const double* a = call.arguments;
        if (call.function == glrecorder::GlFunction::glLightfv && a[1] == GL_POSITION) {
            positions.push_back(interpreter.modelview() * glm::dvec4(a[2], a[3], a[4], a[5]));
        }
    }

private:
    // The class is its own sink: it overrides none of GeometrySink's methods, so geometry is
    // ignored. Bases are constructed before members, so the sink part exists by the time this
    // reference is taken.
    glrecorder::CallInterpreter interpreter{*this};
};

}  // namespace

// With the scene turned by 90 degrees about Y, a light position given under the leftover modelview
// would go from (0, 0, 3) to (3, 0, 0). The set-up after the resize must load the identity first
// for the light to stay put.
TEST_F(CanvasTest, LightStaysAtTheCameraAfterAResizeWithTheSceneTurned) {
    canvas.rotation.y = 90.0f;
    EyeSpaceLight light;
    captureStdout([&] {
        const glrecorder::RecordingScope recording(glrecorder::Mode::Discard, &light);
        canvas.draw();  // first frame: context set up
        // Set by hand, because draw is called directly here and not through FLTK's own redraw.
        canvas.valid(1);
        canvas.draw();  // an ordinary frame leaves the turned modelview loaded
        canvas.resize(10, 10, 500, 400);
        canvas.draw();  // set up again after the resize
    });
    const auto& positions = light.positions;
    // Three frames but two set-ups, the first frame's and the one after the resize; the frame
    // between them must not send the light again.
    ASSERT_EQ(positions.size(), 2u);
    for (const glm::dvec4& position : positions) {
        EXPECT_NEAR(position.x, 0.0, 1e-6);
        EXPECT_NEAR(position.y, 0.0, 1e-6);
        EXPECT_NEAR(position.z, 3.0, 1e-6);
        // A w of 0 makes it a directional light, shining from the camera's side.
        EXPECT_EQ(position.w, 0.0);
    }
}
