// Segment counts no control would send, from INT_MIN to 1000 and in every pairing, including
// unequal ones. setSegments takes any int, so every primitive must still send only finite
// numbers, open and close each of its blocks exactly once with nothing but normals and vertices
// inside, and leave the matrix stack as it found it. The streams are checked as they go by, so
// even 1000 x 1000 needs no memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "ExpectedCounts.h"
#include "GlRecorder.h"
#include "PrimitiveNames.h"

using namespace testsupport;

namespace {

constexpr int kHostileCounts[] = {INT_MIN, -1000, -1, 0, 1, 2, 3, 4, 59, 60, 61, 1000};

bool isVertex(const char* name) { return std::strncmp(name, "glVertex", 8) == 0; }

// What a stream did, gathered call by call.
struct StreamCheck {
    std::size_t begins = 0;
    std::size_t ends = 0;
    bool inBlock = false;
    bool nestedBegin = false;
    bool endOutsideBlock = false;
    std::string firstStrayCall;  // inside a block, other than a normal or a vertex
    std::string firstNonFiniteCall;
    long vertices = 0;
    int stackDepth = 0;
    int lowestStackDepth = 0;

    void see(const glrecorder::Call& call) {
        for (int i = 0; i < call.argumentCount; ++i) {
            if (!std::isfinite(call.arguments[i]) && firstNonFiniteCall.empty()) {
                firstNonFiniteCall = glrecorder::formatCall(call);
            }
        }
        const char* name = call.name;
        if (std::strcmp(name, "glBegin") == 0) {
            ++begins;
            if (inBlock) nestedBegin = true;
            inBlock = true;
        } else if (std::strcmp(name, "glEnd") == 0) {
            ++ends;
            if (!inBlock) endOutsideBlock = true;
            inBlock = false;
        } else if (isVertex(name)) {
            ++vertices;
        } else if (inBlock && std::strcmp(name, "glNormal3f") != 0 && firstStrayCall.empty()) {
            firstStrayCall = glrecorder::formatCall(call);
        }
        if (std::strcmp(name, "glPushMatrix") == 0) ++stackDepth;
        if (std::strcmp(name, "glPopMatrix") == 0) lowestStackDepth = std::min(lowestStackDepth, --stackDepth);
    }

    static void observe(const glrecorder::Call& call, void* context) { static_cast<StreamCheck*>(context)->see(call); }
};

StreamCheck checkPass(Shape& shape, bool normals) {
    StreamCheck check;
    glrecorder::setMode(glrecorder::Mode::Discard);
    glrecorder::clear();
    glrecorder::setObserver(&StreamCheck::observe, &check);
    normals ? shape.drawNormal() : shape.draw();
    glrecorder::setObserver(nullptr, nullptr);
    return check;
}

class HostileCounts : public testing::TestWithParam<std::tuple<OBJ_TYPE, bool>> {
protected:
    PrimitiveSet primitives;
    OBJ_TYPE type = std::get<0>(GetParam());
    bool normals = std::get<1>(GetParam());
};

}  // namespace

TEST_P(HostileCounts, StreamStaysFiniteAndWellFormed) {
    Shape& shape = primitives.of(type);
    for (int x : kHostileCounts) {
        for (int y : kHostileCounts) {
            SCOPED_TRACE("counts " + std::to_string(x) + " x " + std::to_string(y));
            shape.setSegments(x, y);
            const StreamCheck check = checkPass(shape, normals);
            const Expected expected = expectedFor(type, std::max(x, 0), std::max(y, 0));

            EXPECT_EQ(check.firstNonFiniteCall, "");
            EXPECT_EQ(check.begins, expected.blocks);
            EXPECT_EQ(check.ends, expected.blocks);
            EXPECT_FALSE(check.nestedBegin);
            EXPECT_FALSE(check.endOutsideBlock);
            EXPECT_FALSE(check.inBlock) << "a block was left open";
            EXPECT_EQ(check.firstStrayCall, "");
            EXPECT_EQ(check.stackDepth, 0);
            EXPECT_EQ(check.lowestStackDepth, 0);
            EXPECT_EQ(check.vertices, normals ? 2 * expected.lines : 3 * expected.triangles);
            if (HasFailure()) return;  // one failing pair says enough; the rest would repeat it
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPrimitiveBothPasses, HostileCounts,
                         testing::Combine(testing::Values(SHAPE_CUBE, SHAPE_CYLINDER, SHAPE_CONE, SHAPE_SPHERE,
                                                          SHAPE_TORUS),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<HostileCounts::ParamType>& info) {
                             return nameOf(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_normals" : "_draw");
                         });
