// The back end that draws: every call the recorder hands it reaches Mesa's own entry point with
// its arguments in their places, as Mesa's state and pixels, read back through Mesa, show.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <dlfcn.h>

#include <functional>
#include <set>
#include <vector>

#include "CallText.h"
#include "GlRecorder.h"
#include "MesaLibrary.h"
#include "OffscreenContext.h"
#include "OsmesaBackEnd.h"

using glrecorder::GlFunction;

namespace {

// Every case that draws fills all 8 by 8 pixels, so reading one pixel is enough to judge the
// picture.
constexpr int kSide = 8;

// Mesa's state, asked of Mesa itself: the recorder has no query entry points.
class MesaState {
public:
    // Each pointer is looked up by name and cast to the signature GL gives that function. The
    // compiler cannot check the cast, and the methods call through the pointers without a null
    // test, so all five names have to resolve.
    explicit MesaState(const MesaLibrary& mesa)
        : getFloatv(reinterpret_cast<void (*)(GLenum, GLfloat*)>(mesa.entryPoint("glGetFloatv"))),
          getIntegerv(reinterpret_cast<void (*)(GLenum, GLint*)>(mesa.entryPoint("glGetIntegerv"))),
          isEnabled(reinterpret_cast<GLboolean (*)(GLenum)>(mesa.entryPoint("glIsEnabled"))),
          getLightfv(reinterpret_cast<void (*)(GLenum, GLenum, GLfloat*)>(mesa.entryPoint("glGetLightfv"))),
          getError(reinterpret_cast<GLenum (*)()>(mesa.entryPoint("glGetError"))) {}

    // GL writes as many values as the state has, whatever count says, so the buffer has room for
    // the largest asked here, a matrix of 16. It is cut to count only afterwards: a colour fills
    // four elements and the other twelve are dropped.
    std::vector<float> floats(GLenum name, int count) const {
        std::vector<float> out(16);
        getFloatv(name, out.data());
        out.resize(count);
        return out;
    }
    // Room for four values, as many as GL_VIEWPORT writes. A name with more would write past the
    // end, and count must not exceed four, since the returned range is taken from this buffer.
    std::vector<int> integers(GLenum name, int count) const {
        std::vector<GLint> out(4);
        getIntegerv(name, out.data());
        return {out.begin(), out.begin() + count};
    }
    bool enabled(GLenum capability) const { return isEnabled(capability) == GL_TRUE; }
    // A light parameter has at most four values, and GL writes one, three or four of them
    // depending on the parameter; count has to match for the comparison of sizes to hold.
    std::vector<float> light(GLenum light, GLenum parameter, int count) const {
        std::vector<float> out(4);
        getLightfv(light, parameter, out.data());
        out.resize(count);
        return out;
    }
    // Asking also clears the error that is returned, so a second call does not report the same one
    // again.
    GLenum error() const { return getError(); }

private:
    void (*getFloatv)(GLenum, GLfloat*);
    void (*getIntegerv)(GLenum, GLint*);
    GLboolean (*isEnabled)(GLenum);
    void (*getLightfv)(GLenum, GLenum, GLfloat*);
    GLenum (*getError)();
};

// Holds references only: the test builds it for a single check call, from a state and a context
// that outlive that call. A check must not keep it.
struct Seen {
    const MesaState& state;
    const std::vector<unsigned char>& pixels;  // after glFinish; every case fills the whole picture
};

// One row of the table. send runs while the recorder forwards to Mesa, check after that has ended.
// functions must not be empty, as its first entry names the case in failure messages.
struct DispatchCase {
    std::vector<GlFunction> functions;  // what the case shows reaching Mesa
    std::function<void()> send;         // through the recorder's entry points
    std::function<void(const Seen&)> check;
};

// The size assertion guards the indexing below it, and on failure leaves only this function, not
// the calling test. The tolerance absorbs float rounding, such as that of the sine and cosine in
// glRotatef's quarter turn.
void expectNearAll(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << "element " << i;
}

std::vector<int> firstPixel(const std::vector<unsigned char>& pixels) {
    return {pixels[0], pixels[1], pixels[2], pixels[3]};
}

// Four different values, each exact in binary, so a swapped or missing component shows up.
const GLfloat kDiffuse[] = {0.125f, 0.25f, 0.375f, 0.5f};
// A single element: code that copied four values for every light parameter would read past its
// end.
const GLfloat kExponent[] = {16.0f};
// GL transforms a spot direction by the modelview matrix when it is set; under the new context's
// identity it reads back as sent. It also differs from the initial direction, (0, 0, -1).
const GLfloat kDirection[] = {0.0f, -1.0f, 0.0f};
const GLfloat kHomogeneousCorners[][4] = {
    {-2.0f, -2.0f, 0.0f, 2.0f}, {6.0f, -2.0f, 0.0f, 2.0f}, {-2.0f, 6.0f, 0.0f, 2.0f}};

// A context starts with identity matrices, a full viewport and no lighting or depth test, so a
// triangle with these corners covers every pixel in the colour current.
void coverTheViewport(const std::function<void(float, float)>& vertex) {
    // The long edge from (3, -1) to (-1, 3) is the line x + y = 2, which passes through the
    // viewport's far corner (1, 1), so the whole square from -1 to 1 lies inside. The vertex call
    // is a parameter so that glVertex3f and glVertex3d can draw the same triangle.
    glBegin(GL_TRIANGLES);
    vertex(-1.0f, -1.0f);
    vertex(3.0f, -1.0f);
    vertex(-1.0f, 3.0f);
    glEnd();
    // Drawing has to be complete before the test reads the pixels.
    glFinish();
}

// Where a case checks state, it expects values other than a new context's initial ones, or changes
// the state first, so a call that never arrived fails the check.
const DispatchCase kCases[] = {
    {{GlFunction::glViewport},
     [] { glViewport(1, 2, 5, 6); },
     [](const Seen& seen) {
         EXPECT_EQ(seen.state.integers(GL_VIEWPORT, 4), (std::vector<int>{1, 2, 5, 6}));
     }},
    {{GlFunction::glClearColor},
     [] { glClearColor(1.0f, 0.0f, 0.5f, 0.25f); },
     [](const Seen& seen) {
         expectNearAll(seen.state.floats(GL_COLOR_CLEAR_VALUE, 4), {1.0f, 0.0f, 0.5f, 0.25f});
     }},
    {{GlFunction::glClear},
     [] {
         // glClear uses the clear colour current at that moment, so the colour has to be set
         // first.
         glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
         glClear(GL_COLOR_BUFFER_BIT);
         glFinish();
     },
     [](const Seen& seen) {
         EXPECT_EQ(firstPixel(seen.pixels), (std::vector<int>{0, 255, 0, 255}));
     }},
    {{GlFunction::glMatrixMode},
     [] { glMatrixMode(GL_PROJECTION); },
     [](const Seen& seen) { EXPECT_EQ(seen.state.integers(GL_MATRIX_MODE, 1), (std::vector<int>{GL_PROJECTION})); }},
    {{GlFunction::glPushMatrix},
     [] { glPushMatrix(); },
     [](const Seen& seen) { EXPECT_EQ(seen.state.integers(GL_MODELVIEW_STACK_DEPTH, 1), (std::vector<int>{2})); }},
    {{GlFunction::glPopMatrix},
     [] {
         // The depth goes 1, 2, 3 and back to 2. A single push and pop would end at 1, the same as
         // if neither call had arrived.
         glPushMatrix();
         glPushMatrix();
         glPopMatrix();
     },
     [](const Seen& seen) { EXPECT_EQ(seen.state.integers(GL_MODELVIEW_STACK_DEPTH, 1), (std::vector<int>{2})); }},
    {{GlFunction::glTranslatef},
     [] { glTranslatef(1.0f, 2.0f, 3.0f); },
     [](const Seen& seen) {
         // GL returns matrices column by column, so the translation is in elements 12 to 14, not
         // in 3, 7 and 11.
         expectNearAll(seen.state.floats(GL_MODELVIEW_MATRIX, 16), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
     }},
    {{GlFunction::glScalef},
     [] { glScalef(2.0f, 3.0f, 4.0f); },
     [](const Seen& seen) {
         expectNearAll(seen.state.floats(GL_MODELVIEW_MATRIX, 16), {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
     }},
    // a quarter turn about Z takes X to Y and Y to -X
    {{GlFunction::glRotatef},
     [] { glRotatef(90.0f, 0.0f, 0.0f, 1.0f); },
     [](const Seen& seen) {
         expectNearAll(seen.state.floats(GL_MODELVIEW_MATRIX, 16), {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
     }},
    {{GlFunction::glLoadIdentity},
     [] {
         // Without this the matrix would already be the identity, and a lost glLoadIdentity would
         // go unnoticed.
         glTranslatef(1.0f, 2.0f, 3.0f);
         glLoadIdentity();
     },
     [](const Seen& seen) {
         expectNearAll(seen.state.floats(GL_MODELVIEW_MATRIX, 16), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
     }},
    {{GlFunction::glColor3f},
     [] { glColor3f(0.25f, 0.5f, 0.75f); },
     [](const Seen& seen) {
         // glColor3f carries no alpha; GL sets it to 1.
         expectNearAll(seen.state.floats(GL_CURRENT_COLOR, 4), {0.25f, 0.5f, 0.75f, 1.0f});
     }},
    {{GlFunction::glNormal3f},
     [] { glNormal3f(0.6f, 0.0f, 0.8f); },
     [](const Seen& seen) {
         expectNearAll(seen.state.floats(GL_CURRENT_NORMAL, 3), {0.6f, 0.0f, 0.8f});
     }},
    // four values, one, and three: as many as the parameter takes
    {{GlFunction::glLightfv},
     [] { glLightfv(GL_LIGHT1, GL_DIFFUSE, kDiffuse); },
     [](const Seen& seen) {
         expectNearAll(seen.state.light(GL_LIGHT1, GL_DIFFUSE, 4), {0.125f, 0.25f, 0.375f, 0.5f});
     }},
    {{GlFunction::glLightfv},
     [] { glLightfv(GL_LIGHT0, GL_SPOT_EXPONENT, kExponent); },
     [](const Seen& seen) { expectNearAll(seen.state.light(GL_LIGHT0, GL_SPOT_EXPONENT, 1), {16.0f}); }},
    {{GlFunction::glLightfv},
     [] { glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, kDirection); },
     [](const Seen& seen) {
         expectNearAll(seen.state.light(GL_LIGHT0, GL_SPOT_DIRECTION, 3), {0.0f, -1.0f, 0.0f});
     }},
    {{GlFunction::glColorMaterial},
     [] { glColorMaterial(GL_FRONT, GL_DIFFUSE); },
     [](const Seen& seen) {
         EXPECT_EQ(seen.state.integers(GL_COLOR_MATERIAL_FACE, 1), (std::vector<int>{GL_FRONT}));
         EXPECT_EQ(seen.state.integers(GL_COLOR_MATERIAL_PARAMETER, 1), (std::vector<int>{GL_DIFFUSE}));
     }},
    {{GlFunction::glEnable},
     [] { glEnable(GL_CULL_FACE); },
     [](const Seen& seen) { EXPECT_TRUE(seen.state.enabled(GL_CULL_FACE)); }},
    // note: dithering starts on, unlike the other capabilities
    {{GlFunction::glDisable},
     [] { glDisable(GL_DITHER); },
     [](const Seen& seen) { EXPECT_FALSE(seen.state.enabled(GL_DITHER)); }},
    {{GlFunction::glPolygonOffset},
     [] { glPolygonOffset(1.5f, -2.0f); },
     [](const Seen& seen) {
         expectNearAll(seen.state.floats(GL_POLYGON_OFFSET_FACTOR, 1), {1.5f});
         expectNearAll(seen.state.floats(GL_POLYGON_OFFSET_UNITS, 1), {-2.0f});
     }},
    {{GlFunction::glFrontFace},
     [] { glFrontFace(GL_CW); },
     [](const Seen& seen) { EXPECT_EQ(seen.state.integers(GL_FRONT_FACE, 1), (std::vector<int>{GL_CW})); }},
    {{GlFunction::glCullFace},
     [] { glCullFace(GL_FRONT); },
     [](const Seen& seen) { EXPECT_EQ(seen.state.integers(GL_CULL_FACE_MODE, 1), (std::vector<int>{GL_FRONT})); }},
    {{GlFunction::glShadeModel},
     [] { glShadeModel(GL_FLAT); },
     [](const Seen& seen) { EXPECT_EQ(seen.state.integers(GL_SHADE_MODEL, 1), (std::vector<int>{GL_FLAT})); }},
    // the front faces' mode, then the back faces'
    {{GlFunction::glPolygonMode},
     [] { glPolygonMode(GL_FRONT, GL_LINE); },
     [](const Seen& seen) {
         // The back faces keep the initial GL_FILL, which shows that the face argument arrived as
         // well as the mode.
         EXPECT_EQ(seen.state.integers(GL_POLYGON_MODE, 2), (std::vector<int>{GL_LINE, GL_FILL}));
     }},
    {{GlFunction::glFlush, GlFunction::glFinish},
     [] {
         // Neither call leaves state that can be queried, so the check asks only that no error was
         // raised.
         glFlush();
         glFinish();
     },
     [](const Seen& seen) { EXPECT_EQ(seen.state.error(), static_cast<GLenum>(GL_NO_ERROR)); }},
    {{GlFunction::glBegin, GlFunction::glVertex3f, GlFunction::glEnd},
     [] {
         glColor3f(1.0f, 0.0f, 0.0f);
         coverTheViewport([](float x, float y) { glVertex3f(x, y, 0.0f); });
     },
     [](const Seen& seen) {
         EXPECT_EQ(firstPixel(seen.pixels), (std::vector<int>{255, 0, 0, 255}));
         EXPECT_EQ(seen.state.error(), static_cast<GLenum>(GL_NO_ERROR));
     }},
    {{GlFunction::glVertex3d},
     [] {
         glColor3f(0.0f, 1.0f, 0.0f);
         coverTheViewport([](float x, float y) { glVertex3d(x, y, 0.0); });
     },
     [](const Seen& seen) {
         EXPECT_EQ(firstPixel(seen.pixels), (std::vector<int>{0, 255, 0, 255}));
     }},
    // w = 2 halves each corner: the same triangle as the others
    {{GlFunction::glVertex4fv},
     [] {
         glColor3f(0.0f, 0.0f, 1.0f);
         glBegin(GL_TRIANGLES);
         // Each row decays to a pointer to its four floats, exactly what glVertex4fv reads.
         for (const GLfloat* corner : kHomogeneousCorners) glVertex4fv(corner);
         glEnd();
         glFinish();
     },
     [](const Seen& seen) {
         EXPECT_EQ(firstPixel(seen.pixels), (std::vector<int>{0, 0, 255, 255}));
     }},
    // f = cot(90 / 2) = 1: f / aspect, f, (far + near) / (near - far), -1, 2 far near / (near - far)
    {{GlFunction::gluPerspective},
     [] { gluPerspective(90.0, 2.0, 1.0, 3.0); },
     [](const Seen& seen) {
         // With aspect 2, near 1 and far 3: 1 / 2 = 0.5, 4 / -2 = -2 and 6 / -2 = -3. The matrix
         // mode was never changed, so the product lands in the modelview matrix.
         expectNearAll(seen.state.floats(GL_MODELVIEW_MATRIX, 16),
                       {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0});
     }},
    // the eye on +X looking at the origin, Y up: side = forward x up = -Z, the rows side, up and
    // -forward, then the eye moved to the origin
    {{GlFunction::gluLookAt},
     [] { gluLookAt(3.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0); },
     [](const Seen& seen) {
         // Side (0, 0, -1), up (0, 1, 0) and -forward (1, 0, 0) are rows, so they read across the
         // columns listed here. The -3 puts the origin three units in front of the eye.
         expectNearAll(seen.state.floats(GL_MODELVIEW_MATRIX, 16), {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, -3, 1});
     }},
};

}  // namespace

TEST(OsmesaBackEnd, EveryCallReachesMesaWithItsArgumentsInPlace) {
    std::set<GlFunction> covered;
    for (const DispatchCase& c : kCases) {
        SCOPED_TRACE(glrecorder::functionName(c.functions[0]));
        OffscreenContext context(kSide, kSide);  // a new context: no case sees another's state
        ASSERT_TRUE(context.isCurrent()) << context.whyNot();
        OsmesaBackEnd mesa(*context.library());
        ASSERT_TRUE(mesa.ready()) << mesa.missingEntryPoint();
        {
            // The inner block ends the forwarding before the check runs; the check then queries
            // Mesa directly.
            const glrecorder::RecordingScope drawing(glrecorder::Mode::Discard, &mesa);
            c.send();
        }
        const MesaState state(*context.library());
        c.check({state, context.pixels()});
        // Reached even when an expectation in the check failed: covered means that a case exists,
        // not that it passed.
        covered.insert(c.functions.begin(), c.functions.end());
    }
    // Walks the enumeration by number from 0, so a function added to it without a case fails here
    // by name.
    for (int f = 0; f < glrecorder::kGlFunctionCount; ++f) {
        EXPECT_EQ(covered.count(static_cast<GlFunction>(f)), 1u)
            << glrecorder::functionName(static_cast<GlFunction>(f)) << " has no case";
    }
}

TEST(OsmesaBackEnd, MesasEntryPointsAreNotTheRecorders) {
    std::string error;
    const MesaLibrary* mesa = MesaLibrary::load(error);
    ASSERT_NE(mesa, nullptr) << error;
    // note: a program that exported the recorder's glVertex3f would hand it to every library
    // that looks the name up; Mesa's own entry point must be another function
    EXPECT_NE(mesa->entryPoint("glVertex3f"), reinterpret_cast<OSMESAproc>(&glVertex3f));
    EXPECT_NE(mesa->entryPoint("gluPerspective"), reinterpret_cast<OSMESAproc>(&gluPerspective));
    // This lookup sees the program's own symbols only if they are exported dynamically, so linking
    // the test with its symbols exported would make it fail. A null result passes.
    EXPECT_NE(dlsym(RTLD_DEFAULT, "glVertex3f"), reinterpret_cast<void*>(&glVertex3f));
    // An unknown name must give null, or a failed lookup could not be told from a good one.
    EXPECT_EQ(mesa->entryPoint("gluNoSuchEntryPoint"), nullptr);
}
