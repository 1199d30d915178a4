// The recorder itself: what each entry point records, the text form written and read back, and
// the scope that switches the recorder on and puts it back.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>

#include "CallText.h"
#include "GlRecorder.h"
#include "RecordedCalls.h"

using glrecorder::Call;
using glrecorder::CallObserver;
using glrecorder::GlFunction;
using glrecorder::Mode;
using glrecorder::RecordingScope;
using testsupport::bitsOfDouble;
using testsupport::recordCalls;

namespace {

// The same call: function, argument count and every argument bit for bit (a NaN matches a NaN
// of the same sign, the text form keeping no payload).
void expectSameCall(const Call& expected, const Call& actual) {
    // A differing argument count returns from this helper before the loop, which would otherwise
    // compare slots that one of the calls does not use.
    EXPECT_EQ(expected.function, actual.function);
    ASSERT_EQ(expected.argumentCount, actual.argumentCount);
    for (int i = 0; i < expected.argumentCount; ++i) {
        const double a = expected.arguments[i];
        const double b = actual.arguments[i];
        // NaN is split off because its payload is lost in the text. If just one side is NaN the
        // other branch runs, where the bit patterns differ and the check fails.
        if (std::isnan(a) && std::isnan(b)) {
            EXPECT_EQ(std::signbit(a), std::signbit(b)) << "argument " << i;
        } else {
            // Bits are compared rather than values because 0.0 == -0.0 holds, which would hide a
            // sign lost on the way through the text.
            EXPECT_EQ(bitsOfDouble(a), bitsOfDouble(b)) << "argument " << i << ": " << a << " against " << b;
        }
    }
}

// One row of the table: send must make exactly one GL call, function is what that call should
// record, and text serves twice, as the expected output of formatCall and as the input of
// parseCall.
struct EntryPointCase {
    GlFunction function;
    std::function<void()> send;
    const char* text;  // worked out from the values: %a of each number, the GL names of enumerants
};

const GLfloat kPosition[] = {0.0f, 0.0f, 3.0f, 0.0f};
const GLfloat kDirection[] = {0.0f, -1.0f, 0.0f};
// A single float, as GL_SPOT_EXPONENT takes one value. Reading four values for every glLightfv
// parameter would run past the end of this array, so the recorder has to pick the count from the
// parameter.
const GLfloat kExponent[] = {16.0f};
// Four different values, so that a swapped, repeated or dropped component changes the text.
const GLfloat kHomogeneous[] = {1.0f, 2.0f, 3.0f, 4.0f};
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each GlFunction needs at least one row, or the coverage loop at the end of the first test fails,
// so a new entry point is added here as well. Numbers are written as %a prints the value widened
// to double: 3.0f is 1.5 times 2, hence 0x1.8p+1, and 0.6f shows its float rounding as
// 0x1.333334p-1 instead of the longer digits of the double 0.6.
const EntryPointCase kEntryPoints[] = {
    {GlFunction::glBegin, [] { glBegin(GL_TRIANGLES); }, "glBegin GL_TRIANGLES"},
    // note: GL_POINTS is 0 and GL_QUAD_STRIP 8, values other enumerants' tables would not name
    {GlFunction::glBegin, [] { glBegin(GL_POINTS); }, "glBegin GL_POINTS"},
    {GlFunction::glBegin, [] { glBegin(GL_QUAD_STRIP); }, "glBegin GL_QUAD_STRIP"},
    {GlFunction::glEnd, [] { glEnd(); }, "glEnd"},
    // note: the sign of a zero and a float one ulp above 0.5 survive
    {GlFunction::glVertex3f, [] { glVertex3f(0.5f, -0.0f, 0x1.000002p-1f); },
     "glVertex3f 0x1p-1 -0x0p+0 0x1.000002p-1"},
    {GlFunction::glVertex3f, [] { glVertex3f(kInf, -kInf, kNaN); }, "glVertex3f inf -inf nan"},
    // note: the least subnormal double and a double no float can hold
    {GlFunction::glVertex3d, [] { glVertex3d(0x1p-1074, 0.1, -2.0); },
     "glVertex3d 0x0.0000000000001p-1022 0x1.999999999999ap-4 -0x1p+1"},
    {GlFunction::glVertex4fv, [] { glVertex4fv(kHomogeneous); }, "glVertex4fv 0x1p+0 0x1p+1 0x1.8p+1 0x1p+2"},
    {GlFunction::glNormal3f, [] { glNormal3f(0.6f, 0.0f, 0.8f); }, "glNormal3f 0x1.333334p-1 0x0p+0 0x1.99999ap-1"},
    {GlFunction::glColor3f, [] { glColor3f(1.0f, 0.5f, 0.25f); }, "glColor3f 0x1p+0 0x1p-1 0x1p-2"},
    {GlFunction::glPushMatrix, [] { glPushMatrix(); }, "glPushMatrix"},
    {GlFunction::glPopMatrix, [] { glPopMatrix(); }, "glPopMatrix"},
    {GlFunction::glLoadIdentity, [] { glLoadIdentity(); }, "glLoadIdentity"},
    {GlFunction::glMatrixMode, [] { glMatrixMode(GL_PROJECTION); }, "glMatrixMode GL_PROJECTION"},
    {GlFunction::glTranslatef, [] { glTranslatef(0.0f, 0.0f, -0.5f); }, "glTranslatef 0x0p+0 0x0p+0 -0x1p-1"},
    // 270 = 0x10e = 0x1.0ep+8
    {GlFunction::glRotatef, [] { glRotatef(270.0f, 1.0f, 0.0f, 0.0f); }, "glRotatef 0x1.0ep+8 0x1p+0 0x0p+0 0x0p+0"},
    {GlFunction::glScalef, [] { glScalef(2.0f, 2.0f, 2.0f); }, "glScalef 0x1p+1 0x1p+1 0x1p+1"},
    // 640 = 0x280 = 0x1.4p+9, 580 = 0x244 = 0x1.22p+9
    {GlFunction::glViewport, [] { glViewport(0, -1, 640, 580); }, "glViewport 0x0p+0 -0x1p+0 0x1.4p+9 0x1.22p+9"},
    {GlFunction::glClearColor, [] { glClearColor(0.25f, 0.25f, 0.25f, 1.0f); },
     "glClearColor 0x1p-2 0x1p-2 0x1p-2 0x1p+0"},
    {GlFunction::glClear, [] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); },
     "glClear GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT"},
    // bits named in a fixed order, whatever order they were or-ed in; what has no name in hex
    {GlFunction::glClear, [] { glClear(GL_STENCIL_BUFFER_BIT | GL_COLOR_BUFFER_BIT | 0x8); },
     "glClear GL_COLOR_BUFFER_BIT|GL_STENCIL_BUFFER_BIT|0x8"},
    {GlFunction::glClear, [] { glClear(0); }, "glClear 0x0"},
    {GlFunction::glLightfv, [] { glLightfv(GL_LIGHT0, GL_POSITION, kPosition); },
     "glLightfv GL_LIGHT0 GL_POSITION 0x0p+0 0x0p+0 0x1.8p+1 0x0p+0"},
    // three values for a direction, one for an exponent; neither parameter has a name here
    {GlFunction::glLightfv, [] { glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, kDirection); },
     "glLightfv GL_LIGHT1 0x1204 0x0p+0 -0x1p+0 0x0p+0"},
    {GlFunction::glLightfv, [] { glLightfv(GL_LIGHT0, GL_SPOT_EXPONENT, kExponent); },
     "glLightfv GL_LIGHT0 0x1205 0x1p+4"},
    {GlFunction::glColorMaterial, [] { glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE); },
     "glColorMaterial GL_FRONT_AND_BACK GL_AMBIENT_AND_DIFFUSE"},
    {GlFunction::glEnable, [] { glEnable(GL_LIGHTING); }, "glEnable GL_LIGHTING"},
    {GlFunction::glEnable, [] { glEnable(GL_TEXTURE_2D); }, "glEnable 0xDE1"},
    {GlFunction::glDisable, [] { glDisable(GL_DEPTH_TEST); }, "glDisable GL_DEPTH_TEST"},
    {GlFunction::glPolygonOffset, [] { glPolygonOffset(1.0f, -1.0f); }, "glPolygonOffset 0x1p+0 -0x1p+0"},
    {GlFunction::glFrontFace, [] { glFrontFace(GL_CCW); }, "glFrontFace GL_CCW"},
    {GlFunction::glCullFace, [] { glCullFace(GL_FRONT); }, "glCullFace GL_FRONT"},
    {GlFunction::glShadeModel, [] { glShadeModel(GL_FLAT); }, "glShadeModel GL_FLAT"},
    {GlFunction::glPolygonMode, [] { glPolygonMode(GL_FRONT, GL_LINE); }, "glPolygonMode GL_FRONT GL_LINE"},
    {GlFunction::glFlush, [] { glFlush(); }, "glFlush"},
    {GlFunction::glFinish, [] { glFinish(); }, "glFinish"},
    // 45 = 0x2d = 0x1.68p+5
    {GlFunction::gluPerspective, [] { gluPerspective(45.0, 1.5, 0.5, 10.0); },
     "gluPerspective 0x1.68p+5 0x1.8p+0 0x1p-1 0x1.4p+3"},
    {GlFunction::gluLookAt, [] { gluLookAt(0.0, 0.0, 3.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0); },
     "gluLookAt 0x0p+0 0x0p+0 0x1.8p+1 0x0p+0 0x0p+0 0x0p+0 0x0p+0 0x1p+0 0x0p+0"},
};

}  // namespace

TEST(GlRecorder, EveryEntryPointRecordsItsFunctionAndTextAndReadsBack) {
    std::set<GlFunction> covered;
    for (const EntryPointCase& c : kEntryPoints) {
        SCOPED_TRACE(c.text);
        const std::vector<Call> calls = recordCalls(c.send);
        // Fatal, because calls[0] is read next; it also catches an entry point that records itself
        // twice.
        ASSERT_EQ(calls.size(), 1u);
        const Call& recorded = calls[0];
        EXPECT_EQ(recorded.function, c.function);
        // The expected name is the text up to its first space. For a call without arguments, such
        // as glEnd, find gives npos and substr then returns the whole text.
        EXPECT_STREQ(glrecorder::functionName(recorded.function),
                     std::string(c.text).substr(0, std::string(c.text).find(' ')).c_str());
        EXPECT_EQ(glrecorder::formatCall(recorded), c.text);
        const std::optional<Call> parsed = glrecorder::parseCall(c.text);
        // Dereferencing an empty optional is undefined, so a refused text has to end the test
        // here.
        ASSERT_TRUE(parsed.has_value());
        expectSameCall(recorded, *parsed);
        covered.insert(c.function);
    }
    // Walks the enumerators by number, which relies on them running from 0 to kGlFunctionCount - 1
    // without gaps. The set holds a function once however many rows it has, so glVertex3f with two
    // rows still counts as 1.
    for (int f = 0; f < glrecorder::kGlFunctionCount; ++f) {
        EXPECT_EQ(covered.count(static_cast<GlFunction>(f)), 1u)
            << glrecorder::functionName(static_cast<GlFunction>(f)) << " has no case";
    }
}

TEST(GlRecorder, TextThatFormatCallWouldNotWriteIsRefused) {
    // parseCall has to accept just the one spelling that formatCall writes, so that equal calls
    // always have equal text. Most entries differ from an accepted line in a single detail: 0xDE1
    // is read after glEnable because that value has no name here, while 0x4000 is refused because
    // it has one. 0x100000000 is 2 to the 32nd and needs 33 bits, one more than a GLenum has.
    const char* const refused[] = {
        "",
        "glFoo",
        "glend",
        " glEnd",
        "glEnd ",                                           // a trailing space is an empty argument
        "glEnd 0x0p+0",                                     // glEnd takes nothing
        "glVertex3f 0x1p+0 0x1p+0",                         // one short
        "glVertex3f 0x1p+0 0x1p+0 0x1p+0 0x1p+0",           // one too many
        "glVertex3f 0x1p+0  0x1p+0 0x1p+0",                 // two spaces
        "glVertex3f 1 0x0p+0 0x0p+0",                       // a number not in %a
        "glVertex3f 0x1.0p+0 0x0p+0 0x0p+0",                // %a writes 0x1p+0
        "glVertex3f 0x1p+0 0x0p+0 0x0p+0x",                 // trailing text
        "glEnable GL_NOTHING",                              // no such name
        "glEnable 0x4000",                                  // GL_LIGHT0 is written by name
        "glEnable 0x",                                      // no digits
        "glEnable 0x100000000",                             // wider than an enumerant
        "glBegin GL_LIGHT0",                                // not a primitive mode
        "glClear GL_COLOR_BUFFER_BIT|",                     // an empty bit
        "glClear GL_DEPTH_BUFFER_BIT|GL_COLOR_BUFFER_BIT",  // bits in another order
        "glLightfv GL_LIGHT0 GL_POSITION 0x0p+0",           // a position has four values
        "glLightfv GL_LIGHT0",                              // no parameter
        "glMatrixMode 0x1p+0",                              // a number where an enumerant goes
    };
    for (const char* text : refused) {
        // The quotes make the empty text and leading or trailing spaces visible in a failure
        // message.
        EXPECT_FALSE(glrecorder::parseCall(text).has_value()) << '"' << text << '"';
    }
}

namespace {

// Keeps the functions in order of arrival. The scope is handed a pointer to the observer, so the
// tests declare the observer first: locals are destroyed in reverse order, and it then outlives
// the scope that calls it.
struct CountingObserver final : CallObserver {
    std::vector<GlFunction> seen;
    void onCall(const Call& call) override { seen.push_back(call.function); }
};

// Drops the arguments, so that the kept calls can be compared directly with an observer's list.
std::vector<GlFunction> functionsOf(const std::vector<Call>& calls) {
    std::vector<GlFunction> functions;
    functions.reserve(calls.size());
    for (const Call& call : calls) functions.push_back(call.function);
    return functions;
}

}  // namespace

TEST(RecordingScope, RecordKeepsEveryCallAndDiscardOnlyCountsThemWhileTheObserverSeesBoth) {
    for (const Mode mode : {Mode::Record, Mode::Discard}) {
        SCOPED_TRACE(mode == Mode::Record ? "record" : "discard");
        CountingObserver observer;
        // Lives for one pass of the loop, so the second mode starts from a fresh recorder; a count
        // carried over from the first would give 4 below instead of 2.
        const RecordingScope recording(mode, &observer);
        glFlush();
        glFinish();
        const std::vector<GlFunction> sent = {GlFunction::glFlush, GlFunction::glFinish};
        EXPECT_EQ(recording.callCount(), 2u);
        EXPECT_EQ(observer.seen, sent);
        // In Discard mode the list stays empty although callCount() has reached 2, so the count
        // cannot be taken from the size of the list.
        EXPECT_EQ(functionsOf(recording.calls()), mode == Mode::Record ? sent : std::vector<GlFunction>{});
    }
}

TEST(RecordingScope, AnInnerScopeGivesBackTheOuterOnesModeObserverCallsAndCount) {
    CountingObserver outerObserver;
    const RecordingScope outer(Mode::Record, &outerObserver);
    glFlush();
    {
        CountingObserver innerObserver;
        // Differs from the outer scope in both mode and observer, so that a failure to restore
        // either one shows after the block. Were Discard left on, the glEnd below would be missing
        // from outer.calls().
        const RecordingScope inner(Mode::Discard, &innerObserver);
        glFinish();
        EXPECT_EQ(inner.callCount(), 1u);
        EXPECT_TRUE(inner.calls().empty());
        EXPECT_EQ(innerObserver.seen, std::vector<GlFunction>{GlFunction::glFinish});
    }
    glEnd();
    // glFlush and glEnd make 2; the glFinish sent in between belongs to the inner scope alone and
    // must not be added when that scope ends.
    EXPECT_EQ(outer.callCount(), 2u);
    // The parentheses around the vector are needed: the preprocessor would take the comma inside
    // the braces as separating macro arguments.
    EXPECT_EQ(functionsOf(outer.calls()), (std::vector<GlFunction>{GlFunction::glFlush, GlFunction::glEnd}));
    EXPECT_EQ(outerObserver.seen, (std::vector<GlFunction>{GlFunction::glFlush, GlFunction::glEnd}));
}

TEST(RecordingScope, AScopeLeftByAnExceptionStillPutsTheRecorderBack) {
    CountingObserver outerObserver;
    const RecordingScope outer(Mode::Record, &outerObserver);
    // Declared outside the throwing statement, so that what it saw can still be checked after the
    // inner scope is gone.
    CountingObserver innerObserver;
    EXPECT_THROW(
        {
            const RecordingScope inner(Mode::Record, &innerObserver);
            glFinish();
            throw std::runtime_error("a test gave up");
        },
        std::runtime_error);
    // By now unwinding has run the inner scope's destructor. Both scopes use Record, so it is the
    // observers and the outer call list that tell them apart: a recorder not put back would
    // deliver this glFlush to innerObserver.
    glFlush();
    EXPECT_EQ(innerObserver.seen, std::vector<GlFunction>{GlFunction::glFinish});
    EXPECT_EQ(outerObserver.seen, std::vector<GlFunction>{GlFunction::glFlush});
    EXPECT_EQ(functionsOf(outer.calls()), std::vector<GlFunction>{GlFunction::glFlush});
}

namespace {

// Static: a statement checked for a fatal failure may not use the test's locals.
CountingObserver abandonedObserver;

// Must return void, since a failing ASSERT_TRUE leaves the function by a plain return. That return
// destroys the scope, and the glFlush after it is never sent, which is why the observer ends up
// with glFinish alone.
void failInsideAScope() {
    const RecordingScope recording(Mode::Record, &abandonedObserver);
    glFinish();
    ASSERT_TRUE(false) << "a test that fails half way";
    glFlush();
}

}  // namespace

TEST(RecordingScope, AScopeLeftByAFailedAssertionStillPutsTheRecorderBack) {
    CountingObserver outerObserver;
    const RecordingScope outer(Mode::Record, &outerObserver);
    // Intercepts the failure, so that it does not count against this test, and itself fails unless
    // a fatal failure containing this text occurs.
    EXPECT_FATAL_FAILURE(failInsideAScope(), "a test that fails half way");
    // Sent after the abandoned scope has ended, so it must reach the outer observer and the outer
    // list, neither of which may hold the earlier glFinish.
    glEnd();
    EXPECT_EQ(abandonedObserver.seen, std::vector<GlFunction>{GlFunction::glFinish});
    EXPECT_EQ(outerObserver.seen, std::vector<GlFunction>{GlFunction::glEnd});
    EXPECT_EQ(functionsOf(outer.calls()), std::vector<GlFunction>{GlFunction::glEnd});
}

TEST(RecordingScope, WritesTheCallsKeptOneALine) {
    const RecordingScope recording(Mode::Record);
    glBegin(GL_LINES);
    glVertex3f(1.0f, 0.0f, -1.0f);
    glEnd();
    // The same text form as formatCall gives: the mode by its GL name, the coordinates in %a, so
    // that -1.0f becomes -0x1p+0, and a bare name for a call without arguments.
    const std::vector<std::string> expected = {"glBegin GL_LINES", "glVertex3f 0x1p+0 0x0p+0 -0x1p+0", "glEnd"};
    EXPECT_EQ(recording.lines(), expected);
}

namespace {

// Takes the vertices and normals by their values, as a line each, and every other call by its function.
struct ReadingObserver final : CallObserver, glrecorder::VertexReader {
    std::vector<std::string> read;
    std::vector<GlFunction> seen;
    glrecorder::VertexReader* vertexReader() override { return this; }
    void onCall(const Call& call) override { seen.push_back(call.function); }
    void onVertex(GlFunction function, double x, double y, double z) override {
        read.push_back(glrecorder::formatCall(Call{function, 3, {x, y, z}}));
    }
    void onNormal(double x, double y, double z) override {
        read.push_back(glrecorder::formatCall(Call{GlFunction::glNormal3f, 3, {x, y, z}}));
    }
};

void sendATriangleCorner() {
    glBegin(GL_TRIANGLES);
    glNormal3f(0.0f, -0.0f, 1.0f);
    glVertex3f(0.5f, -0.0f, 0x1.000002p-1f);
    glVertex3d(0x1p-1074, 0.1, -2.0);
    glVertex4fv(kHomogeneous);
    glEnd();
}

}  // namespace

TEST(RecordingScope, AReaderTakesTheVerticesAndNormalsByTheirValuesOnlyWhileCallsAreDiscarded) {
    // note: the values as a Call of the same function would hold them, bit for bit
    const std::vector<std::string> read = {"glNormal3f 0x0p+0 -0x0p+0 0x1p+0",
                                           "glVertex3f 0x1p-1 -0x0p+0 0x1.000002p-1",
                                           "glVertex3d 0x0.0000000000001p-1022 0x1.999999999999ap-4 -0x1p+1"};
    const std::vector<GlFunction> all = {GlFunction::glBegin,    GlFunction::glNormal3f,  GlFunction::glVertex3f,
                                         GlFunction::glVertex3d, GlFunction::glVertex4fv, GlFunction::glEnd};
    {
        ReadingObserver observer;
        const RecordingScope discarding(Mode::Discard, &observer);
        sendATriangleCorner();
        EXPECT_EQ(discarding.callCount(), 6u);
        EXPECT_EQ(observer.read, read);
        // the array form has no reader's way: it comes as a Call
        EXPECT_EQ(observer.seen,
                  (std::vector<GlFunction>{GlFunction::glBegin, GlFunction::glVertex4fv, GlFunction::glEnd}));
        {
            // an inner scope whose observer has no reader takes them all as Calls, and gives the reader back
            CountingObserver inner;
            const RecordingScope counting(Mode::Discard, &inner);
            sendATriangleCorner();
            EXPECT_EQ(inner.seen, all);
        }
        glNormal3f(1.0f, 2.0f, 3.0f);
        EXPECT_EQ(observer.read.back(), "glNormal3f 0x1p+0 0x1p+1 0x1.8p+1");
    }
    // a scope that keeps the calls hands them all over as Calls, and keeps them
    ReadingObserver observer;
    const RecordingScope recording(Mode::Record, &observer);
    sendATriangleCorner();
    EXPECT_TRUE(observer.read.empty());
    EXPECT_EQ(observer.seen, all);
    EXPECT_EQ(functionsOf(recording.calls()), all);
}
