// The one reader of the call stream: where it places vertices and normals, the calls GL would
// refuse, and its streaming and kept views of the same pass.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <string>

#include "CallInterpreter.h"
#include "CallText.h"
#include "PrimitiveCatalog.h"
#include "RecordedCalls.h"
#include "SentGeometry.h"

using namespace glrecorder;
using testsupport::bitsOfDouble;
using testsupport::expectSameBits;
using testsupport::recordCalls;

namespace {

// Everything the interpreter hands on, as one line an event.
class EventLog final : public GeometrySink {
public:
    // Keeps the order of arrival as text. Coordinates are not in it, so tests that need the
    // numbers read them from vertices.
    std::vector<std::string> events;
    std::vector<SentVertex> vertices;

    void beginBlock(GLenum mode) override { events.push_back("begin " + std::to_string(mode)); }
    void vertex(const SentVertex& vertex) override {
        events.emplace_back("vertex");
        vertices.push_back(vertex);
    }
    // The corners are left out: the position of this line among the vertex lines shows when a
    // triangle was completed.
    void triangle(const SentVertex& /*a*/, const SentVertex& /*b*/, const SentVertex& /*c*/) override {
        events.emplace_back("triangle");
    }
    void line(const SentVertex& /*from*/, const SentVertex& /*to*/) override { events.emplace_back("line"); }
    void endBlock() override { events.emplace_back("end"); }
    void strayCall(const Call& call) override { events.push_back("stray " + formatCall(call)); }
    // Gives the description, then the refused call, as in "glEnd with no block open: glEnd".
    void fault(StreamFault fault, const Call& call) override {
        events.push_back(std::string(describe(fault)) + ": " + formatCall(call));
    }
};

// The log fills while the drawing runs; end tells what was left over afterwards, the stack depth
// and whether a block is still open.
struct Interpreted {
    EventLog log;
    StreamEnd end;
};

// Runs the drawing once, with the log as the sink for what it sends.
Interpreted interpreted(const std::function<void()>& drawing) {
    Interpreted run;
    run.end = interpretDrawing(drawing, run.log);
    return run;
}

// Must spell the mode as beginBlock does, by its number.
const std::string kTriangles = "begin " + std::to_string(GL_TRIANGLES);
const std::string kLines = "begin " + std::to_string(GL_LINES);

}  // namespace

// A triangle is handed on straight after its third vertex and a line after its second. Seven
// vertices thus give triangles after the third and sixth, with the seventh making none, and four
// give lines after the second and fourth.
TEST(CallInterpreter, BlocksMakeTrianglesAndLinesOfTheirVerticesInOrder) {
    const Interpreted run = interpreted([] {
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < 7; ++i) glVertex3f(float(i), 0.0f, 0.0f);  // two triangles and one vertex over
        glEnd();
        glBegin(GL_LINES);
        for (int i = 0; i < 4; ++i) glVertex3f(0.0f, float(i), 0.0f);
        glEnd();
        glBegin(GL_TRIANGLE_STRIP);  // a mode the primitives never use: its vertices only
        for (int i = 0; i < 3; ++i) glVertex3f(0.0f, 0.0f, float(i));
        glEnd();
    });
    const std::vector<std::string> expected = {
        kTriangles, "vertex", "vertex", "vertex",   "triangle",
        "vertex",   "vertex", "vertex", "triangle", "vertex",
        "end",      kLines,   "vertex", "vertex",   "line",
        "vertex",   "vertex", "line",   "end",      "begin " + std::to_string(GL_TRIANGLE_STRIP),
        "vertex",   "vertex", "vertex", "end"};
    testsupport::expectSameCalls(expected, run.log.events);
    EXPECT_EQ(run.end.stackDepth, 0);
    EXPECT_FALSE(run.end.blockOpen);
}

// Each row lists the complete events of a short drawing and the state it ends in. A refused call
// appears as a fault line, a call that is merely out of place in a block as a stray line, and
// neither may alter the matrix, the depth or the open block.
TEST(CallInterpreter, CallsGlRefusesAreReportedAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void()> drawing;
        std::vector<std::string> events;
        int stackDepth;
        bool blockOpen;
    };
    const std::string push = "glPushMatrix on a full matrix stack: glPushMatrix";
    const Case cases[] = {
        {"a pop with nothing pushed, then a vertex at the identity",
         [] {
             // The refused pop must leave the identity in place, so the vertex arrives as (1, 2,
             // 3).
             glPopMatrix();
             glBegin(GL_LINES);
             glVertex3f(1.0f, 2.0f, 3.0f);
             glEnd();
         },
         {"glPopMatrix with nothing pushed: glPopMatrix", kLines, "vertex", "end"},
         0,
         false},
        {"a glBegin inside a block does not open another",
         [] {
             glBegin(GL_LINES);
             // The second glBegin neither replaces the mode nor nests, so the single glEnd closes
             // the lines block.
             glBegin(GL_TRIANGLES);
             glEnd();
         },
         {kLines, "glBegin inside a block: glBegin GL_TRIANGLES", "end"},
         0,
         false},
        {"a glEnd and a vertex with no block open",
         [] {
             glEnd();
             // Gives a fault and no vertex event. The arguments print as hexadecimal floats, in
             // which 1.0 is 0x1p+0.
             glVertex3d(1.0, 1.0, 1.0);
         },
         {"glEnd with no block open: glEnd", "a vertex with no block open: glVertex3d 0x1p+0 0x1p+0 0x1p+0"},
         0,
         false},
        {"matrix calls inside a block are stray and not applied",
         [] {
             // There is no glEnd, so the block is still open at the end. The push inside it is not
             // applied, which keeps the depth at 0.
             glBegin(GL_LINES);
             glPushMatrix();
             glTranslatef(1.0f, 0.0f, 0.0f);
             glColor3f(1.0f, 0.0f, 0.0f);
         },
         {kLines, "stray glPushMatrix", "stray glTranslatef 0x1p+0 0x0p+0 0x0p+0",
          "stray glColor3f 0x1p+0 0x0p+0 0x0p+0"},
         0,
         true},
        {"pushes and pops left unbalanced",
         [] {
             // Two pushes and one pop leave a depth of 1. That is no fault and makes no event; the
             // end state alone shows it.
             glPushMatrix();
             glPushMatrix();
             glPopMatrix();
         },
         {},
         1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Interpreted run = interpreted(c.drawing);
        testsupport::expectSameCalls(c.events, run.log.events);
        EXPECT_EQ(run.end.stackDepth, c.stackDepth);
        EXPECT_EQ(run.end.blockOpen, c.blockOpen);
        // Just the first case hands on a vertex; for the others this loop has nothing to check.
        for (const SentVertex& v : run.log.vertices) expectSameBits({1.0, 2.0, 3.0}, v.position);
    }
}

// The base matrix takes up one of the levels, so one push fewer than kStackLevels fits. With four
// levels, three pushes would succeed, the fourth would be refused, and three pops would lead back
// to the base.
TEST(CallInterpreter, APushOnAFullStackIsRefusedAndTheLevelsBelowStayIntact) {
    const Interpreted run = interpreted([] {
        glTranslatef(0.0f, 0.0f, 0.5f);
        for (int i = 0; i < CallInterpreter::kStackLevels; ++i) glPushMatrix();  // the last one overflows
        glTranslatef(1.0f, 0.0f, 0.0f);                                          // applied to the top level
        for (int i = 1; i < CallInterpreter::kStackLevels; ++i) glPopMatrix();
        glBegin(GL_LINES);
        glVertex3f(0.0f, 0.0f, 0.0f);  // under the first level again: only the first translation
        glEnd();
    });
    const std::vector<std::string> expected = {"glPushMatrix on a full matrix stack: glPushMatrix", kLines, "vertex",
                                               "end"};
    testsupport::expectSameCalls(expected, run.log.events);
    // A refused push that still counted would leave the depth at 1.
    EXPECT_EQ(run.end.stackDepth, 0);
    ASSERT_EQ(run.log.vertices.size(), 1u);
    // The translation by 1 went with the popped level; 0.5 was set below the pushes and is still
    // there.
    expectSameBits({0.0, 0.0, 0.5}, run.log.vertices[0].position);
}

// Results are compared bit for bit, so a quarter turn needs a sine and cosine of exactly 0, 1 or
// -1. Going through radians would give a cosine near 6e-17 for 90 degrees and miss. Angles outside
// one turn must reduce to the same result: 450 is 360 + 90, and -270 is 90 the other way round.
TEST(CallInterpreter, QuarterTurnsMoveFloatCoordinatesExactly) {
    struct Case {
        float angle;
        glm::vec3 axis;
        glm::dvec3 position;  // of the vertex (0.1f, 0.2f, -0.3f), its normal (0, 0, 1)
        glm::dvec3 normal;
    };
    // Floats widened to double, because glVertex3f sends floats: 0.1f widened is not the double
    // 0.1, and the comparison is of bits.
    const double x = 0.1f, y = 0.2f, z = -0.3f;
    const Case cases[] = {
        {90.0f, {1, 0, 0}, {x, -z, y}, {0, -1, 0}},  // y becomes z, z becomes -y
        {450.0f, {1, 0, 0}, {x, -z, y}, {0, -1, 0}},
        {-270.0f, {1, 0, 0}, {x, -z, y}, {0, -1, 0}},
        // note: -1 times the normal's 0 is -0, and the sign of a zero is kept
        {180.0f, {0, 1, 0}, {-x, y, -z}, {-0.0, 0, -1}},
        {270.0f, {0, 1, 0}, {-z, y, x}, {-1, 0, 0}},   // a quarter turn back about Y
        {90.0f, {0, 0, 2}, {-y, x, z}, {-0.0, 0, 1}},  // the axis need not be a unit vector
        {0.0f, {0, 0, 1}, {x, y, z}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " degrees about (" << c.axis.x << ", " << c.axis.y << ", "
                                        << c.axis.z << ")");
        const Interpreted run = interpreted([&] {
            glRotatef(c.angle, c.axis.x, c.axis.y, c.axis.z);
            glBegin(GL_LINES);
            glVertex3f(0.1f, 0.2f, -0.3f);
            glEnd();
        });
        ASSERT_EQ(run.log.vertices.size(), 1u);
        const SentVertex& v = run.log.vertices[0];
        expectSameBits(c.position, v.position);
        expectSameBits(c.normal, v.normal);
        // The sent values are those before the matrix, so they stay the same in every case. No
        // glNormal3f was called, hence the starting normal (0, 0, 1).
        expectSameBits({x, y, z}, glm::dvec3(v.sentPosition));
        expectSameBits({0.0, 0.0, 1.0}, v.sentNormal);
    }
}

// Three vertices under one matrix tell apart what was sent, what the matrix made of it, and
// whether a glNormal3f came since the previous vertex.
TEST(CallInterpreter, VerticesKeepTheirCallTheNormalCurrentAndWhetherItWasJustSent) {
    const Interpreted run = interpreted([] {
        glPushMatrix();
        glScalef(2.0f, 2.0f, 2.0f);
        glTranslatef(0.25f, 0.0f, 0.0f);  // in the scaled frame: 0.5 once scaled
        glBegin(GL_TRIANGLES);
        glVertex3d(0.0, 0.0, 0.0);  // before any glNormal3f: (0, 0, 1), as in GL
        glNormal3f(0.0f, 1.0f, 0.0f);
        glVertex3f(1.0f, 0.0f, 0.0f);
        const GLfloat homogeneous[] = {1.0f, 1.0f, 0.0f, 2.0f};
        glVertex4fv(homogeneous);  // divided by w
        glEnd();
        glPopMatrix();
    });
    const std::vector<SentVertex>& v = run.log.vertices;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].call, GlFunction::glVertex3d);
    EXPECT_EQ(v[1].call, GlFunction::glVertex3f);
    EXPECT_EQ(v[2].call, GlFunction::glVertex4fv);
    expectSameBits({0.5, 0.0, 0.0}, v[0].position);
    // The translation is applied before the scale: 2 * (1 + 0.25) = 2.5. The other way round it
    // would be 2.25.
    expectSameBits({2.5, 0.0, 0.0}, v[1].position);
    expectSameBits({1.5, 1.0, 0.0}, v[2].position);  // (2 * (1 + 0.5), 2 * 1, 0) / 2
    // The sent position keeps its w; the division by it is applied to position alone.
    EXPECT_EQ(v[2].sentPosition.w, 2.0);
    expectSameBits({0.0, 0.0, 1.0}, v[0].sentNormal);
    expectSameBits({0.0, 0.0, 2.0}, v[0].normal);  // turned by the matrix in force, not normalised
    expectSameBits({0.0, 1.0, 0.0}, v[2].sentNormal);
    EXPECT_FALSE(v[0].normalSentBefore);
    EXPECT_TRUE(v[1].normalSentBefore);
    // The third vertex still uses the normal sent before the second, as its sentNormal shows, but
    // no new one came in between.
    EXPECT_FALSE(v[2].normalSentBefore);
}

// Projection calls must pass the modelview by, and the GLU helpers must multiply whichever matrix
// is selected. Following the images of single points checks this without spelling out matrices.
TEST(CallInterpreter, FollowsTheModelviewMatrixOnlyWhileItIsSelected) {
    // GeometrySink's own do-nothing methods are enough here, as the test reads the matrix from the
    // interpreter.
    struct NoGeometry final : GeometrySink {};
    NoGeometry sink;
    CallInterpreter interpreter(sink);
    // Declared after the interpreter it points to, so the scope ends before the interpreter is
    // destroyed.
    const RecordingScope recording(Mode::Discard, &interpreter);
    // With w = 1 the point takes on translations, so its image shows where the matrix moves the
    // origin.
    const glm::dvec4 origin(0.0, 0.0, 0.0, 1.0);
    glTranslatef(1.0f, 0.0f, 0.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(0.0f, 5.0f, 0.0f);
    gluPerspective(45.0, 1.0, 0.1, 10.0);
    glPushMatrix();
    EXPECT_EQ(interpreter.modelview() * origin, glm::dvec4(1.0, 0.0, 0.0, 1.0)) << "the projection's calls";
    // The push above was made with the projection selected, so it does not count towards the
    // modelview's depth.
    EXPECT_EQ(interpreter.stackDepth(), 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The identity has replaced the translation by 1 made at the start.
    EXPECT_EQ(interpreter.modelview() * origin, origin);
    // the camera at +3 on Z looking at the origin moves the origin to -3 in front of it
    gluLookAt(0.0, 0.0, 3.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    const glm::dvec4 seen = interpreter.modelview() * origin;
    // A tolerance, since gluLookAt normalises its vectors and the results may round.
    EXPECT_NEAR(seen.x, 0.0, 1e-15);
    EXPECT_NEAR(seen.y, 0.0, 1e-15);
    EXPECT_NEAR(seen.z, -3.0, 1e-15);
    // gluPerspective(90, 1, 1, 3) maps the eye-space point (1, 1, -2) to (1, 1, 1, 2): the
    // depth row gives -(3 + 1) / 2 * -2 - 2 * 1 * 3 / 2 = 1 and w is -z
    glLoadIdentity();
    // Called with the modelview selected, so that modelview() shows the matrix it builds. At 90
    // degrees and an aspect of 1, x and y are scaled by 1.
    gluPerspective(90.0, 1.0, 1.0, 3.0);
    const glm::dvec4 clip = interpreter.modelview() * glm::dvec4(1.0, 1.0, -2.0, 1.0);
    EXPECT_NEAR(clip.x, 1.0, 1e-15);
    EXPECT_NEAR(clip.y, 1.0, 1e-15);
    EXPECT_NEAR(clip.z, 1.0, 1e-15);
    EXPECT_EQ(clip.w, 2.0);
}

namespace {

// The triangles and lines handed on as the calls go by, corner by corner.
class StreamedGeometry final : public GeometrySink {
public:
    // Flat lists: corner k of triangle t is at 3 * t + k, and the ends of line s are at 2 * s and
    // 2 * s + 1.
    std::vector<SentVertex> triangleCorners;
    std::vector<SentVertex> lineEnds;

    void triangle(const SentVertex& a, const SentVertex& b, const SentVertex& c) override {
        triangleCorners.insert(triangleCorners.end(), {a, b, c});
    }
    void line(const SentVertex& from, const SentVertex& to) override { lineEnds.insert(lineEnds.end(), {from, to}); }
};

// Coordinates are compared by their bits, so 0 and -0 count as different. The w of the sent
// position is compared on its own, because expectSameBits takes three components.
void expectSameVertex(const SentVertex& expected, const SentVertex& actual) {
    expectSameBits(expected.position, actual.position);
    expectSameBits(expected.normal, actual.normal);
    expectSameBits(glm::dvec3(expected.sentPosition), glm::dvec3(actual.sentPosition));
    EXPECT_EQ(bitsOfDouble(expected.sentPosition.w), bitsOfDouble(actual.sentPosition.w));
    expectSameBits(expected.sentNormal, actual.sentNormal);
    EXPECT_EQ(expected.call, actual.call);
    EXPECT_EQ(expected.normalSentBefore, actual.normalSentBefore);
}

}  // namespace

// Interprets each pass of each primitive in three ways: streamed to a sink, recorded first and
// interpreted afterwards, and kept while drawing. The pass runs afresh for each, so it must send
// the same calls every time.
TEST(CallInterpreter, StreamedAndKeptViewsOfEveryPassAgree) {
    PrimitiveSet primitives;
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        for (const bool normals : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (normals ? " normals" : " draw"));
            Shape& shape = primitives.of(kind.type);
            shape.setSegments(5, 4);
            // Captures the shape and the flag by reference, so it must not outlive this turn of
            // the loop.
            const std::function<void()> pass = [&] { normals ? shape.drawNormal() : shape.draw(); };

            StreamedGeometry streamed;
            const StreamEnd end = interpretDrawing(pass, streamed);
            const SentGeometry kept = interpretCalls(recordCalls(pass));
            const SentGeometry keptAsItWent = sentGeometryOf(pass);

            const std::vector<Triangle> triangles = trianglesOf(kept);
            const std::vector<Segment> segments = segmentsOf(kept);
            // The loops below index the streamed lists by these counts, so a difference has to
            // stop the test here.
            ASSERT_EQ(streamed.triangleCorners.size(), 3 * triangles.size());
            ASSERT_EQ(streamed.lineEnds.size(), 2 * segments.size());
            // Two empty results would agree too; the normals pass must give lines and the draw
            // pass triangles.
            EXPECT_FALSE(normals ? segments.empty() : triangles.empty());
            for (std::size_t t = 0; t < triangles.size(); ++t) {
                for (int k = 0; k < 3; ++k)
                    expectSameVertex(*triangles[t].corner[k], streamed.triangleCorners[3 * t + k]);
            }
            for (std::size_t s = 0; s < segments.size(); ++s) {
                // A segment is compared by its end positions here; the other fields of the
                // vertices are compared block by block below.
                expectSameBits(segments[s].from, streamed.lineEnds[2 * s].position);
                expectSameBits(segments[s].to, streamed.lineEnds[2 * s + 1].position);
            }
            EXPECT_EQ(kept.finalStackDepth, end.stackDepth);
            EXPECT_EQ(kept.unclosedBlock, end.blockOpen);
            // Comparing whole blocks also covers vertices that complete no triangle or line.
            ASSERT_EQ(keptAsItWent.blocks.size(), kept.blocks.size());
            for (std::size_t b = 0; b < kept.blocks.size(); ++b) {
                EXPECT_EQ(keptAsItWent.blocks[b].mode, kept.blocks[b].mode);
                ASSERT_EQ(keptAsItWent.blocks[b].vertices.size(), kept.blocks[b].vertices.size());
                for (std::size_t i = 0; i < kept.blocks[b].vertices.size(); ++i) {
                    expectSameVertex(kept.blocks[b].vertices[i], keptAsItWent.blocks[b].vertices[i]);
                }
            }
        }
    }
}
