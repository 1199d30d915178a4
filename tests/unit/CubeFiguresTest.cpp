// The cube's figures: its first triangle, the far edges of its grids, the two computations of
// a shared edge, how unequal counts lie on each face, and the normal lines of top and bottom.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Cube.h"
#include "RecordedCalls.h"
#include "SentGeometry.h"

using namespace testsupport;
using namespace glrecorder;

namespace {

std::vector<glrecorder::SentBlock> cubeFaces(bool normals, int x, int y) {
    Cube cube;
    cube.setSegments(x, y);
    return glrecorder::sentGeometryOf([&] { normals ? cube.drawNormal() : cube.draw(); }).blocks;
}

void expectPosition(const glrecorder::SentVertex& v, double x, double y, double z) {
    EXPECT_EQ(v.sentPosition[0], x);
    EXPECT_EQ(v.sentPosition[1], y);
    EXPECT_EQ(v.sentPosition[2], z);
}

}  // namespace

TEST(CubeFigures, FirstTriangleStartsAtTheFrontFacesLowerLeftCorner) {
    const std::vector<glrecorder::SentBlock> faces = cubeFaces(false, 10, 10);
    const auto& v = faces.at(0).vertices;
    const float step = 1.0f / 10.0f;
    const double x1 = -0.5f + step;  // the float sum, widened
    expectPosition(v[0], -0.5, -0.5, 0.0);
    expectPosition(v[1], x1, -0.5, 0.0);
    expectPosition(v[2], x1, x1, 0.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v[i].sentNormal[0], 0.0);
        EXPECT_EQ(v[i].sentNormal[1], 0.0);
        EXPECT_EQ(v[i].sentNormal[2], 1.0);
    }
}

TEST(CubeFigures, FarEdgeOfTheLastCellMissesHalfByAtMostAnUlp) {
    struct Case {
        int segments;
        float farEdge;
    };
    const Case cases[] = {{3, 0.5f}, {4, 0.5f}, {8, 0.5f}, {6, 0x1.000002p-1f}, {25, 0x1.fffffep-2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.segments << " segments");
        double largestX = -1.0, largestY = -1.0;
        const std::vector<glrecorder::SentBlock> faces = cubeFaces(false, c.segments, c.segments);
        for (const glrecorder::SentVertex& v : faces.at(0).vertices) {
            largestX = std::max(largestX, v.sentPosition[0]);
            largestY = std::max(largestY, v.sentPosition[1]);
        }
        EXPECT_EQ(bitsOf(float(largestX)), bitsOf(c.farEdge)) << std::hexfloat << largestX;
        EXPECT_EQ(bitsOf(float(largestY)), bitsOf(c.farEdge)) << std::hexfloat << largestY;
    }
}

TEST(CubeFigures, NeighbouringCellsComputeTheirSharedEdgeEachTheirOwnWay) {
    // a cell's far edge is its near edge plus the step, the next cell's near edge is -0.5 plus
    // index times step; at 3, 4 and 8 they agree, at 6 three of the five shared edges differ
    struct Case {
        int segments;
        std::size_t distinctEdges;
    };
    for (const Case& c : {Case{3, 4}, Case{4, 5}, Case{8, 9}, Case{6, 10}}) {
        std::set<double> edges;
        const std::vector<glrecorder::SentBlock> faces = cubeFaces(false, c.segments, 3);
        for (const glrecorder::SentVertex& v : faces.at(0).vertices) edges.insert(v.sentPosition[0]);
        EXPECT_EQ(edges.size(), c.distinctEdges) << c.segments << " segments";
    }
}

TEST(CubeFigures, UnequalCountsRunAlongEachFacesOwnAxes) {
    // 7 columns along face x and 3 rows along face y; which object axes those are per face
    Cube cube;
    cube.setSegments(7, 3);
    const SentGeometry geometry = interpretCalls(recordCalls([&] { cube.draw(); }));
    ASSERT_EQ(geometry.blocks.size(), 6u);
    struct FaceAxes {
        int columnsAlong;
        int rowsAlong;
    };
    // front, right, back, left, top, bottom
    const FaceAxes axes[] = {{0, 1}, {2, 1}, {0, 1}, {2, 1}, {0, 2}, {0, 2}};
    for (int face = 0; face < 6; ++face) {
        std::set<long> columns, rows;
        for (const SentVertex& v : geometry.blocks[face].vertices) {
            // rounded to a millionth: the rotations in double leave traces near zero
            columns.insert(std::lround(v.position[axes[face].columnsAlong] * 1e6));
            rows.insert(std::lround(v.position[axes[face].rowsAlong] * 1e6));
        }
        EXPECT_EQ(columns.size(), 8u) << "face " << face;
        EXPECT_EQ(rows.size(), 4u) << "face " << face;
    }
}

TEST(CubeFigures, TopAndBottomNormalLinesLeaveTheirFacesByATenth) {
    Cube cube;
    cube.setSegments(4, 5);
    const SentGeometry geometry = interpretCalls(recordCalls([&] { cube.drawNormal(); }));
    ASSERT_EQ(geometry.blocks.size(), 6u);
    const struct {
        int face;
        double from, to;
    } faces[] = {{4, 0.5, 0.6}, {5, -0.5, -0.6}};
    for (const auto& f : faces) {
        const auto& v = geometry.blocks[f.face].vertices;
        ASSERT_EQ(v.size(), 2u * 6 * 4 * 5);
        for (std::size_t i = 0; i < v.size(); i += 2) {
            ASSERT_NEAR(v[i].position.y, f.from, 1e-12) << "face " << f.face << " line " << i / 2;
            ASSERT_NEAR(v[i + 1].position.y, f.to, 1e-12) << "face " << f.face << " line " << i / 2;
        }
    }
}
