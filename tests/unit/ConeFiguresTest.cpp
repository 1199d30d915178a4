// The cone's figures: its first vertex and slope term, its third vertex, the tip rim that is
// exactly zero for some row counts (a zero vector handed to the unit normal), the cap's rim
// shared with the body's lowest rim, and the base being the cylinder's bottom cap.
#include <gtest/gtest.h>

#include <cmath>

#include "Cone.h"
#include "Cylinder.h"
#include "RecordedCalls.h"
#include "SentGeometry.h"

using namespace testsupport;

namespace {

std::vector<glrecorder::SentBlock> coneBlocks(bool normals, int x, int y) {
    Cone cone;
    cone.setSegments(x, y);
    auto blocks = glrecorder::sentGeometryOf([&] { normals ? cone.drawNormal() : cone.draw(); }).blocks;
    EXPECT_EQ(blocks.size(), 2u);
    return blocks;
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

TEST(ConeFigures, FirstVertexIsTheUpperRimsFirstStepWithTheSlopeOfItsRadius) {
    const glrecorder::SentVertex first = coneBlocks(false, 10, 10)[0].vertices.at(0);
    const glm::dvec4 p = first.sentPosition;
    EXPECT_NEAR(std::hypot(p[0], p[2]), 0.45, 1e-7);
    EXPECT_NEAR(p[1], -0.4, 1e-7);
    EXPECT_NEAR(std::atan2(p[2], p[0]) * 180.0 / kPi, 36.0, 1e-5);
    // the normal leans at the slope angle: its rise over its run is the slope term of 0.45
    // (about 0.225) over 0.45
    const glm::dvec3 n = first.sentNormal;
    EXPECT_NEAR(n[1] / std::hypot(n[0], n[2]), 0.5, 1e-6);
    EXPECT_NEAR(std::atan2(n[2], n[0]) * 180.0 / kPi, 36.0, 1e-4);
}

TEST(ConeFigures, ThirdVertexIsTheBaseRimsStart) {
    const glrecorder::SentVertex third = coneBlocks(false, 10, 10)[0].vertices.at(2);
    EXPECT_EQ(third.sentPosition[0], 0.5);
    EXPECT_EQ(third.sentPosition[1], -0.5);
    EXPECT_EQ(third.sentPosition[2], 0.0);
}

TEST(ConeFigures, TipRimIsExactlyZeroForPowersOfTwoRowsAndItsNormalStaysFinite) {
    const int sectors = 10;
    for (int rows : {4, 8, 16, 32, 10, 7}) {
        SCOPED_TRACE(testing::Message() << rows << " rows");
        const std::vector<glrecorder::SentVertex> body = coneBlocks(false, sectors, rows)[0].vertices;
        const bool exactZero = rows == 4 || rows == 8 || rows == 16 || rows == 32;
        // the upper rim of the last row: its cells' first (U1) and fourth (U0) vertices
        for (std::size_t cell = std::size_t(sectors) * (rows - 1); cell < std::size_t(sectors) * rows; ++cell) {
            for (std::size_t corner : {0, 3}) {
                const glrecorder::SentVertex& tip = body.at(6 * cell + corner);
                const double radius = std::hypot(tip.sentPosition[0], tip.sentPosition[2]);
                if (exactZero)
                    ASSERT_EQ(radius, 0.0);
                else
                    ASSERT_GT(radius, 0.0);
                ASSERT_LT(radius, 3e-7);
                ASSERT_NEAR(tip.sentPosition[1], 0.5, 4e-7);
                for (int k = 0; k < 3; ++k) ASSERT_TRUE(std::isfinite(tip.sentNormal[k]));
            }
        }
    }
}

TEST(ConeFigures, CapRimIsTheBodysLowestRimBitForBit) {
    const int sectors = 7;
    const auto blocks = coneBlocks(false, sectors, 5);
    for (int cell = 0; cell < sectors; ++cell) {
        // the cap's second vertex of a fan triangle is the current rim point, the body's third
        // vertex of a cell in the first row is L0
        const glrecorder::SentVertex& cap = blocks[1].vertices.at(3 * cell + 1);
        const glrecorder::SentVertex& body = blocks[0].vertices.at(6 * cell + 2);
        EXPECT_EQ(bitsOf(float(cap.sentPosition[0])), bitsOf(float(body.sentPosition[0]))) << "cell " << cell;
        EXPECT_EQ(bitsOf(float(cap.sentPosition[2])), bitsOf(float(body.sentPosition[2]))) << "cell " << cell;
        EXPECT_EQ(cap.sentNormal[1], -1.0);
    }
}

TEST(ConeFigures, BaseAndItsNormalLinesAreTheCylindersBottomCap) {
    // note: both discs have radius 0.5, face -Y and step their rim from (0.5, 0), so every call
    // agrees, also where the rim closes off its start (3) and at the largest count
    Cone cone;
    Cylinder cylinder;
    for (const int sectors : {3, 10, 60}) {
        SCOPED_TRACE(testing::Message() << sectors << " sectors");
        cone.setSegments(sectors, 5);
        expectSameCalls(recordLines([&] { cylinder.drawCap(true); }), recordLines([&] { cone.drawCap(); }));
        expectSameCalls(recordLines([&] { cylinder.drawCapNormal(true); }), recordLines([&] { cone.drawCapNormal(); }));
    }
}

TEST(ConeFigures, BodyNormalLinesLeanAtTheSlopeFromTheLowerRim) {
    const std::vector<glrecorder::SentVertex> lines = coneBlocks(true, 10, 10)[0].vertices;
    // from L0 = (0.5, -0.5, 0) along (2, 1, 0) / sqrt 5, a tenth long
    EXPECT_EQ(lines.at(0).sentPosition[0], 0.5);
    EXPECT_EQ(lines.at(0).sentPosition[1], -0.5);
    EXPECT_NEAR(lines.at(1).sentPosition[0], 0.5 + 0.2 / std::sqrt(5.0), 1e-6);
    EXPECT_NEAR(lines.at(1).sentPosition[1], -0.5 + 0.1 / std::sqrt(5.0), 1e-6);
    EXPECT_NEAR(lines.at(1).sentPosition[2], 0.0, 1e-7);
}
