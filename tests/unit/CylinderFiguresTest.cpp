// The cylinder's figures: the closing point of a three-sector rim, the running-sum top edge of
// the body, rims shared bit for bit by the caps and the body's first row, the drift of the
// continued rim, and the first body normal line.
#include <gtest/gtest.h>

#include <cmath>

#include "Cylinder.h"
#include "RecordedCalls.h"
#include "SentGeometry.h"

using namespace testsupport;

namespace {

// Top cap, body, bottom cap, as sent (the caps in their own translated frames, at y = 0).
std::vector<glrecorder::SentBlock> cylinderBlocks(bool normals, int x, int y) {
    Cylinder cylinder;
    cylinder.setSegments(x, y);
    auto blocks = glrecorder::sentGeometryOf([&] { normals ? cylinder.drawNormal() : cylinder.draw(); }).blocks;
    EXPECT_EQ(blocks.size(), 3u);
    return blocks;
}

struct RimBits {
    std::uint32_t x, z;
    bool operator==(const RimBits& o) const { return x == o.x && z == o.z; }
};

RimBits rimBitsOf(const glrecorder::SentVertex& v) {
    return {bitsOf(float(v.sentPosition[0])), bitsOf(float(v.sentPosition[2]))};
}

// Every stride-th vertex from first on, as rim bits.
std::vector<RimBits> rimOf(const glrecorder::SentBlock& block, std::size_t first, std::size_t stride,
                           std::size_t count) {
    std::vector<RimBits> rim;
    for (std::size_t i = 0; i < count; ++i) rim.push_back(rimBitsOf(block.vertices.at(first + i * stride)));
    return rim;
}

}  // namespace

TEST(CylinderFigures, ThreeSectorCapClosesAtTheComputedPointNotTheStart) {
    const auto blocks = cylinderBlocks(false, 3, 3);
    for (const glrecorder::SentBlock* cap : {&blocks[0], &blocks[2]}) {
        ASSERT_EQ(cap->vertices.size(), 9u);
        const glrecorder::SentVertex& closing = cap->vertices[8];
        EXPECT_NEAR(closing.sentPosition[0], 0.5, 1e-6);
        EXPECT_NE(closing.sentPosition[2], 0.0);
        EXPECT_LT(std::fabs(closing.sentPosition[2]), 1e-6);
    }
}

TEST(CylinderFigures, BodyTopIsTheRunningSumOfTheRowHeight) {
    struct Case {
        int rows;
        float top;
    };
    const Case cases[] = {
        {10, 0x1.fffffep-2f}, {60, 0x1.00000cp-1f}, {3, 0.5f},  {4, 0.5f}, {5, 0.5f}, {7, 0.5f}, {8, 0.5f},
        {11, 0.5f},           {16, 0.5f},           {32, 0.5f}, {33, 0.5f}};
    for (const Case& c : cases) {
        const auto blocks = cylinderBlocks(false, 5, c.rows);
        double top = -1.0;
        for (const glrecorder::SentVertex& v : blocks[1].vertices) top = std::max(top, v.sentPosition[1]);
        EXPECT_EQ(bitsOf(float(top)), bitsOf(c.top)) << c.rows << " rows: " << std::hexfloat << top;
    }
}

TEST(CylinderFigures, CapsAndTheFirstBodyRowShareTheirRimBitForBit) {
    const int sectors = 10;
    for (int rows : {3, 17}) {
        SCOPED_TRACE(testing::Message() << rows << " rows");
        const auto blocks = cylinderBlocks(false, sectors, rows);
        // the cap fans' rim point p is the top cap's first vertex and the bottom cap's second;
        // in the body the sixth vertex of each cell is p at the bottom of the row
        const auto topRim = rimOf(blocks[0], 0, 3, sectors);
        EXPECT_TRUE(rimOf(blocks[2], 1, 3, sectors) == topRim);
        EXPECT_TRUE(rimOf(blocks[1], 5, 6, sectors) == topRim);
        EXPECT_EQ(blocks[0].vertices.size(), 3u * sectors) << "the caps do not depend on the rows";
    }
}

TEST(CylinderFigures, ContinuedRimDriftsOutsideTheCircleByTheLastRow) {
    const int n = 60;
    const auto blocks = cylinderBlocks(false, n, n);
    // the sixth vertex of the last row's first cell is where that row starts
    const glrecorder::SentVertex& start = blocks[1].vertices.at(std::size_t(6) * n * (n - 1) + 5);
    const double offStart = std::hypot(start.sentPosition[0] - 0.5, start.sentPosition[2]);
    EXPECT_GT(offStart, 1e-5);
    EXPECT_LT(offStart, 4e-5);
    EXPECT_GT(std::hypot(start.sentPosition[0], start.sentPosition[2]), 0.5);
}

TEST(CylinderFigures, FirstBodyNormalLineRunsFromTheRimOutToOnePointOneTimesIt) {
    const auto blocks = cylinderBlocks(true, 10, 10);
    const auto& v = blocks[1].vertices;
    // 1.1 * 0.5 in double, narrowed
    const float outer = float(1.1 * 0.5);
    EXPECT_EQ(v.at(0).sentPosition[0], 0.5);
    EXPECT_EQ(v.at(1).sentPosition[0], double(outer));
    for (int i : {0, 1}) {
        EXPECT_EQ(v[i].sentPosition[1], -0.5);
        EXPECT_EQ(v[i].sentPosition[2], 0.0);
    }
}
