// How each primitive arranges its calls: the placements around its blocks, the GL mode and
// vertex call of every block, and which vertices a normal precedes.
#include <gtest/gtest.h>

#include "PrimitiveNames.h"
#include "RecordedCalls.h"
#include "SentGeometry.h"

using namespace testsupport;
using glrecorder::GlFunction;

namespace {

// Which vertices of a block have a normal sent just before them: the first of each three, every
// one, or none. normalExpectedBefore turns this into an answer for a single vertex.
enum class Normals { PerTriangle, PerVertex, None };

// What one glBegin/glEnd pair must look like. One vertex call stands for the whole block, so a
// block that mixed two calls would fail.
struct BlockForm {
    GLenum mode;
    GlFunction vertexCall;
    Normals normals;
};

// One pass of one primitive: draw() when normalPass is false, drawNormal() when it is true.
struct PassForm {
    OBJ_TYPE type;
    bool normalPass;
    std::vector<std::string> placement;  // calls outside the blocks, each block as glBegin, glEnd
    // In the order of the glBegin entries in placement, one form for each of them.
    std::vector<BlockForm> blocks;
};

// These are compared with the lines that placementCallsOf makes from the recorded calls, so their
// spelling has to match its output.
const std::string kPush = "glPushMatrix";
const std::string kPop = "glPopMatrix";
const std::string kTriangles = "glBegin GL_TRIANGLES";
const std::string kLines = "glBegin GL_LINES";
const std::string kEnd = "glEnd";

// Six faces in the order +Z, +X, -Z, -X, +Y, -Y. Each is moved half a unit out and, except the
// first, turned from facing +Z. The translation is sent before the rotation, so it acts on the
// already turned face: 90 degrees about Y turns +Z to +X, and the move by 0.5 in X then puts it in
// place.
std::vector<std::string> cubePlacement(const std::string& begin) {
    const std::string translate = "glTranslatef";
    return {kPush,
            line(translate, {0, 0, 0.5}),
            begin,
            kEnd,
            kPop,
            kPush,
            line(translate, {0.5, 0, 0}),
            line("glRotatef", {90, 0, 1, 0}),
            begin,
            kEnd,
            kPop,
            kPush,
            line(translate, {0, 0, -0.5}),
            line("glRotatef", {180, 0, 1, 0}),
            begin,
            kEnd,
            kPop,
            kPush,
            line(translate, {-0.5, 0, 0}),
            line("glRotatef", {270, 0, 1, 0}),
            begin,
            kEnd,
            kPop,
            kPush,
            line(translate, {0, 0.5, 0}),
            line("glRotatef", {270, 1, 0, 0}),
            begin,
            kEnd,
            kPop,
            kPush,
            line(translate, {0, -0.5, 0}),
            line("glRotatef", {90, 1, 0, 0}),
            begin,
            kEnd,
            kPop};
}

// The middle block stands outside any push and pop because the side needs no placement; only the
// two caps are moved, to y = 0.5 and y = -0.5.
std::vector<std::string> cylinderPlacement(const std::string& begin) {
    return {kPush, line("glTranslatef", {0, 0.5, 0}),  begin, kEnd, kPop, begin, kEnd,
            kPush, line("glTranslatef", {0, -0.5, 0}), begin, kEnd, kPop};
}

// The side comes first and unplaced, then the base moved down to y = -0.5.
std::vector<std::string> conePlacement(const std::string& begin) {
    return {begin, kEnd, kPush, line("glTranslatef", {0, -0.5, 0}), begin, kEnd, kPop};
}

// One block, turned a quarter about X.
std::vector<std::string> torusPlacement(const std::string& begin) {
    return {kPush, line("glRotatef", {90, 1, 0, 0}), begin, kEnd, kPop};
}

const BlockForm kCubeFace{GL_TRIANGLES, GlFunction::glVertex3d, Normals::PerTriangle};
const BlockForm kCubeFaceLines{GL_LINES, GlFunction::glVertex3d, Normals::None};

// Two rows for each primitive, the drawing pass and then the normal pass. Both share a placement
// and differ there only in the glBegin line. The vertex calls vary between rows, such as
// glVertex4fv for the torus's normal lines, so changing a call in a primitive means changing its
// row here.
std::vector<PassForm> passForms() {
    return {
        {SHAPE_CUBE, false, cubePlacement(kTriangles), std::vector<BlockForm>(6, kCubeFace)},
        {SHAPE_CUBE, true, cubePlacement(kLines), std::vector<BlockForm>(6, kCubeFaceLines)},
        {SHAPE_CYLINDER,
         false,
         cylinderPlacement(kTriangles),
         {{GL_TRIANGLES, GlFunction::glVertex3f, Normals::PerTriangle},
          {GL_TRIANGLES, GlFunction::glVertex3f, Normals::PerVertex},
          {GL_TRIANGLES, GlFunction::glVertex3f, Normals::PerTriangle}}},
        {SHAPE_CYLINDER,
         true,
         cylinderPlacement(kLines),
         {{GL_LINES, GlFunction::glVertex3f, Normals::None},
          {GL_LINES, GlFunction::glVertex3f, Normals::None},
          {GL_LINES, GlFunction::glVertex3f, Normals::None}}},
        {SHAPE_CONE,
         false,
         conePlacement(kTriangles),
         {{GL_TRIANGLES, GlFunction::glVertex3f, Normals::PerVertex},
          {GL_TRIANGLES, GlFunction::glVertex3f, Normals::PerTriangle}}},
        {SHAPE_CONE,
         true,
         conePlacement(kLines),
         {{GL_LINES, GlFunction::glVertex3d, Normals::None}, {GL_LINES, GlFunction::glVertex3f, Normals::None}}},
        {SHAPE_SPHERE,
         false,
         {kPush, kTriangles, kEnd, kPop},
         {{GL_TRIANGLES, GlFunction::glVertex3f, Normals::PerVertex}}},
        {SHAPE_SPHERE, true, {kPush, kLines, kEnd, kPop}, {{GL_LINES, GlFunction::glVertex3f, Normals::None}}},
        {SHAPE_TORUS, false, torusPlacement(kTriangles), {{GL_TRIANGLES, GlFunction::glVertex3d, Normals::PerVertex}}},
        {SHAPE_TORUS, true, torusPlacement(kLines), {{GL_LINES, GlFunction::glVertex4fv, Normals::None}}},
    };
}

// The index counts from zero within its block. With PerTriangle, vertices 0, 3 and 6 expect a
// normal, while 4 does not, as 4 % 3 is 1.
bool normalExpectedBefore(Normals normals, std::size_t vertexIndex) {
    switch (normals) {
        case Normals::PerTriangle:
            return vertexIndex % 3 == 0;
        case Normals::PerVertex:
            return true;
        case Normals::None:
            return false;
    }
    // The switch answers for each enumerator, so only a value cast from outside them gets here.
    return false;
}

}  // namespace

TEST(PrimitiveCallStructure, PlacementsBlocksVertexCallsAndNormalsAreAsDesigned) {
    PrimitiveSet primitives;
    for (const PassForm& form : passForms()) {
        SCOPED_TRACE(testing::Message() << nameOf(form.type) << (form.normalPass ? " normals" : " draw"));
        Shape& shape = primitives.of(form.type);
        // unequal counts, so that a swapped pair shows
        shape.setSegments(4, 3);
        // The calls are recorded once and read twice, for the placements and for the blocks, so
        // both checks speak of the same pass.
        const auto calls = recordCalls([&] { form.normalPass ? shape.drawNormal() : shape.draw(); });
        expectSameCalls(form.placement, placementCallsOf(calls));
        const std::vector<glrecorder::SentBlock> blocks = glrecorder::interpretCalls(calls).blocks;
        // Has to stop the test on a difference, since the loop below uses the same index into
        // form.blocks.
        ASSERT_EQ(blocks.size(), form.blocks.size());
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            SCOPED_TRACE(testing::Message() << "block " << b);
            EXPECT_EQ(blocks[b].mode, form.blocks[b].mode);
            // Without this an empty block would pass, as the vertex loop would have nothing to
            // check.
            ASSERT_FALSE(blocks[b].vertices.empty());
            for (std::size_t v = 0; v < blocks[b].vertices.size(); ++v) {
                const glrecorder::SentVertex& vertex = blocks[b].vertices[v];
                // ASSERT reports the first wrong vertex only, not one failure for each vertex of
                // the block. It also ends the test, so later passes are not looked at.
                ASSERT_EQ(vertex.call, form.blocks[b].vertexCall) << "vertex " << v;
                ASSERT_EQ(vertex.normalSentBefore, normalExpectedBefore(form.blocks[b].normals, v)) << "vertex " << v;
            }
        }
    }
}
