// The torus's figures: the first six normal and vertex pairs, the first normal lines, and the
// closing edges of the tube and the ring.
#include <gtest/gtest.h>

#include <cmath>

#include "RecordedCalls.h"
#include "SentGeometry.h"
#include "Torus.h"

using namespace testsupport;

namespace {

// Draws a torus through the recorder and checks the vertices it sent against figures worked out by
// hand. torusBlock sets the segments before drawing and returns the one block recorded, either the
// surface or the normal lines. Surface vertices come six to a cell, cell after cell along the tube
// and row after row round the ring. The first test fixes the order of corners within a cell, and
// the last relies on that order to find the edges that should meet.
glrecorder::SentBlock torusBlock(bool normals, int x, int y) {
    Torus torus;
    torus.setSegments(x, y);
    const auto blocks = glrecorder::sentGeometryOf([&] { normals ? torus.drawNormal() : torus.draw(); }).blocks;
    EXPECT_EQ(blocks.size(), 1u);
    return blocks.at(0);
}

constexpr double kPi = 3.14159265358979323846;

struct Figure {
    const char* corner;
    double normal[3];
    double vertex[3];
};

}  // namespace

TEST(TorusFigures, FirstSixPairsAtTenByTenInTheTorussOwnFrame) {
    // At ten segments one step is 2 pi / 10 = pi / 5, on the tube and on the ring alike.
    const double c = std::cos(kPi / 5), s = std::sin(kPi / 5);
    // Distance from the axis after one tube step: 0.35 + 0.15 * 0.809 = 0.471. At tube angle 0 it
    // is 0.35 + 0.15 = 0.5, as in A.
    const double far = 0.35 + 0.15 * c;
    // D is one step along both circles, B one along the tube, C one along the ring, and A none.
    // The ring turns towards negative z, hence the minus signs.
    const Figure d{"D", {c * c, s, -c * s}, {far * c, 0.15 * s, -far * s}};
    const Figure b{"B", {c, s, 0.0}, {far, 0.15 * s, 0.0}};
    const Figure a{"A", {1.0, 0.0, 0.0}, {0.5, 0.0, 0.0}};
    const Figure cc{"C", {c, 0.0, -s}, {0.5 * c, 0.0, -0.5 * s}};
    // Two triangles, D B A and C D A, share the diagonal from D to A, so both corners appear
    // twice.
    const Figure expected[] = {d, b, a, cc, d, a};
    const std::vector<glrecorder::SentVertex> v = torusBlock(false, 10, 10).vertices;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << "pair " << i << " (" << expected[i].corner << ")");
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(v.at(i).sentNormal[k], expected[i].normal[k], 1e-6);
            EXPECT_NEAR(v.at(i).sentPosition[k], expected[i].vertex[k], 1e-6);
        }
    }
    // a corner visited twice is sent with the same bits both times
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(v[4].sentPosition[k], v[0].sentPosition[k]);
        EXPECT_EQ(v[4].sentNormal[k], v[0].sentNormal[k]);
        EXPECT_EQ(v[5].sentPosition[k], v[2].sentPosition[k]);
        EXPECT_EQ(v[5].sentNormal[k], v[2].sentNormal[k]);
    }
}

TEST(TorusFigures, FirstNormalLinesLeaveAAndBByATenth) {
    const std::vector<glrecorder::SentVertex> v = torusBlock(true, 10, 10).vertices;
    const double from[4] = {0.5, 0.0, 0.0, 1.0};
    // Compared exactly, so the float sum is spelled in hex: it is about 0.60000002, and the double
    // 0.6 would not equal it.
    const double to[4] = {0x1.333334p-1, 0.0, 0.0, 1.0};  // 0.5 + 0.1 in float
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v.at(0).sentPosition[k], from[k]) << "component " << k;
        EXPECT_EQ(v.at(1).sentPosition[k], to[k]) << "component " << k;
    }
    const double c = std::cos(kPi / 5), s = std::sin(kPi / 5);
    const double direction[3] = {c, s, 0.0};
    // Vertices 2 and 3 are the ends of B's line. Only their difference is checked, which gives the
    // line's direction and length wherever it starts.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(v.at(3).sentPosition[k] - v.at(2).sentPosition[k], 0.1 * direction[k], 1e-7);
    EXPECT_EQ(v[3].sentPosition[3], 1.0);
}

TEST(TorusFigures, ClosingEdgesMeetTheOpeningEdgesWithinRounding) {
    // the tube's last cell ends at the accumulated tube angle, the ring's last row at the
    // accumulated ring angle; neither is snapped to angle 0
    double largestGap = 0.0;
    for (int n = 3; n <= 60; ++n) {
        const std::vector<glrecorder::SentVertex> v = torusBlock(false, n, n).vertices;
        // Pair 1 is B, 2 is A and 3 is C, as in the first test. With n = 10, row 9, cell 0, pair 3
        // is vertex 6 * 90 + 3 = 543.
        const auto vertexOf = [&](int row, int cell, int pair) {
            return v.at(6 * (std::size_t(row) * n + cell) + pair);
        };
        const auto gap = [](const glrecorder::SentVertex& p, const glrecorder::SentVertex& q) {
            return std::hypot(p.sentPosition[0] - q.sentPosition[0], p.sentPosition[1] - q.sentPosition[1],
                              p.sentPosition[2] - q.sentPosition[2]);
        };
        // Closes the tube: B of a row's last cell against A of its first.
        for (int row = 0; row < n; ++row)
            largestGap = std::max(largestGap, gap(vertexOf(row, n - 1, 1), vertexOf(row, 0, 2)));
        // Closes the ring: C in the last row against A of the same cell in the first.
        for (int cell = 0; cell < n; ++cell)
            largestGap = std::max(largestGap, gap(vertexOf(n - 1, cell, 3), vertexOf(0, cell, 2)));
    }
    EXPECT_LT(largestGap, 3e-6);
    // One maximum covers all the counts, so a single count may close exactly; a zero here would
    // mean that they all do.
    EXPECT_GT(largestGap, 0.0);
}
