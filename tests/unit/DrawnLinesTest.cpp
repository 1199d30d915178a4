// Which lines the page's back end leaves out: a line is a repeat only when drawing it again could
// change no pixel (the same ends under the same matrices; unlit and of one colour, also the other
// way round or a few units in the last place away), and nothing survives a clear.
#include "DrawnLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr float kYellow[4] = {1.0f, 1.0f, 0.0f, 1.0f};
constexpr float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};

ShadedVertex at(float x, float y, float z, const float* colour = kYellow, float w = 1.0f) {
    return ShadedVertex{{x, y, z, w}, {0.0f, 0.0f, 1.0f}, {colour[0], colour[1], colour[2], colour[3]}};
}

float ulpsAbove(float value, int ulps) {
    for (int i = 0; i < ulps; ++i) value = std::nextafter(value, std::numeric_limits<float>::infinity());
    return value;
}

class DrawnLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        lines->forget();
        transform = lines->transformOf(glm::mat4(1.0f), glm::mat4(2.0f));
    }

    std::unique_ptr<DrawnLines> lines = std::make_unique<DrawnLines>();  // too large for the stack
    int transform = DrawnLines::kNoTransform;
};

TEST_F(DrawnLinesTest, ALineIsARepeatOnlyWhereDrawingItAgainCouldChangeNoPixel) {
    const ShadedVertex a = at(0.1f, 0.2f, 0.3f);
    const ShadedVertex b = at(-0.4f, 0.5f, 0.5f);
    struct Case {
        const char* what;
        ShadedVertex from, to;
        bool lit;
        bool repeat;
    } const kCases[] = {
        {"the same line, lit", a, b, true, true},
        {"the same line, unlit", a, b, false, true},
        // note: lit, the other way round interpolates the ends' colours from the other end
        {"the other way round, lit", b, a, true, false},
        {"the other way round, unlit", b, a, false, true},
        // note: two cells reach a grid point by different running sums, units in the last place
        // apart (0.1f is not near a boundary of the 16 bits the ends are compared by)
        {"an end 2 ulps away, unlit", at(ulpsAbove(0.1f, 2), 0.2f, 0.3f), b, false, true},
        {"an end 2 ulps away, lit", at(ulpsAbove(0.1f, 2), 0.2f, 0.3f), b, true, false},
        {"an end a thousandth away", at(0.101f, 0.2f, 0.3f), b, false, false},
        {"another colour", at(0.1f, 0.2f, 0.3f, kRed), at(-0.4f, 0.5f, 0.5f, kRed), false, false},
        {"two colours", a, at(-0.4f, 0.5f, 0.5f, kRed), false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SetUp();
        EXPECT_FALSE(lines->drawnBefore(transform, a, b, c.lit));
        EXPECT_EQ(lines->drawnBefore(transform, c.from, c.to, c.lit), c.repeat);
    }
}

TEST_F(DrawnLinesTest, ALineIsARepeatUnderEqualMatricesOnlyAndNotAfterAClear) {
    const ShadedVertex a = at(0.0f, 0.0f, 0.0f);
    const ShadedVertex b = at(0.0f, 0.0f, 0.1f);
    EXPECT_FALSE(lines->drawnBefore(transform, a, b, true));
    EXPECT_EQ(lines->transformOf(glm::mat4(1.0f), glm::mat4(2.0f)), transform);
    glm::mat4 turned(1.0f);
    turned[0][1] = -0.0f;  // equal as numbers, not as bits: told apart, which only costs a repeat drawn
    const int other = lines->transformOf(turned, glm::mat4(2.0f));
    EXPECT_NE(other, transform);
    EXPECT_FALSE(lines->drawnBefore(other, a, b, true));
    EXPECT_FALSE(lines->drawnBefore(DrawnLines::kNoTransform, a, b, true));
    EXPECT_FALSE(lines->drawnBefore(DrawnLines::kNoTransform, a, b, true));
    EXPECT_TRUE(lines->drawnBefore(transform, a, b, true));
    const ShadedVertex far = at(0.0f, 0.0f, 0.5f, kYellow, 2.0f);  // w 2: some other point, never noted
    EXPECT_FALSE(lines->drawnBefore(transform, a, far, true));
    EXPECT_FALSE(lines->drawnBefore(transform, a, far, true));

    lines->forget();
    EXPECT_EQ(lines->transformOf(turned, glm::mat4(2.0f)), 0);
    EXPECT_FALSE(lines->drawnBefore(0, a, b, true));
    EXPECT_TRUE(lines->drawnBefore(0, a, b, true));
}

TEST_F(DrawnLinesTest, TransformsBeyondTheTableAreNotNumbered) {
    int last = transform;
    for (int i = 1; last != DrawnLines::kNoTransform; ++i) {
        ASSERT_LT(i, 1000);
        last = lines->transformOf(glm::mat4(float(i)), glm::mat4(2.0f));
    }
    EXPECT_EQ(lines->transformOf(glm::mat4(1.0f), glm::mat4(2.0f)), transform);  // the ones numbered keep theirs
}

TEST_F(DrawnLinesTest, ABlockIsOutlinedBeforeOnlyWithTheSamePositionsUnderTheSameTransform) {
    const ShadedVertex block[6] = {at(0.0f, 0.0f, 0.0f), at(1.0f, 0.0f, 0.0f), at(0.0f, 1.0f, 0.0f),
                                   at(1.0f, 0.0f, 0.0f), at(1.0f, 1.0f, 0.0f), at(0.0f, 1.0f, 0.0f)};
    EXPECT_FALSE(lines->outlinedBefore(transform, block, 6));
    lines->noteOutlined(transform, block, 6);

    ShadedVertex lit[6];
    for (int i = 0; i < 6; ++i) lit[i] = at(block[i].position[0], block[i].position[1], block[i].position[2], kRed);
    EXPECT_TRUE(lines->outlinedBefore(transform, lit, 6));  // colours and normals draw no other edge
    EXPECT_FALSE(lines->outlinedBefore(transform, block, 3));
    ShadedVertex moved[6];
    std::copy(block, block + 6, moved);
    moved[4].position[1] = ulpsAbove(1.0f, 1);
    EXPECT_FALSE(lines->outlinedBefore(transform, moved, 6));
    const int other = lines->transformOf(glm::mat4(3.0f), glm::mat4(2.0f));
    EXPECT_FALSE(lines->outlinedBefore(other, block, 6));
    EXPECT_FALSE(lines->outlinedBefore(DrawnLines::kNoTransform, block, 6));

    lines->forget();
    EXPECT_FALSE(lines->outlinedBefore(lines->transformOf(glm::mat4(1.0f), glm::mat4(2.0f)), block, 6));
}

}  // namespace
