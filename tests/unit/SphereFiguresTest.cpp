// The sphere's figures: the D corner of the first cell, the corners near the poles (no pole
// vertex of its own), and the seam at the accumulated longitude.
#include <gtest/gtest.h>

#include <cmath>

#include "RecordedCalls.h"
#include "SentGeometry.h"
#include "Sphere.h"

using namespace testsupport;

namespace {

std::vector<glrecorder::SentVertex> sphereSurface(int x, int y) {
    Sphere sphere;
    sphere.setSegments(x, y);
    const auto blocks = glrecorder::sentGeometryOf([&] { sphere.draw(); }).blocks;
    EXPECT_EQ(blocks.size(), 1u);
    return blocks.at(0).vertices;
}

constexpr double kPi = 3.14159265358979323846;

double distanceFromAxis(const glrecorder::SentVertex& v) { return std::hypot(v.sentPosition[0], v.sentPosition[2]); }

}  // namespace

TEST(SphereFigures, FirstCellsUpperRightCornerAtTenByTen) {
    // D = P(-72 degrees, 36 degrees), its normal the same point at unit length
    const glrecorder::SentVertex d = sphereSurface(10, 10).at(2);
    const double latitude = -72.0 * kPi / 180.0, longitude = 36.0 * kPi / 180.0;
    const double expected[3] = {0.5 * std::cos(latitude) * std::cos(longitude), 0.5 * std::sin(latitude),
                                0.5 * std::cos(latitude) * std::sin(longitude)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(d.sentPosition[i], expected[i], 1e-6) << "coordinate " << i;
        EXPECT_NEAR(d.sentNormal[i], 2.0 * expected[i], 1e-6) << "normal " << i;
    }
}

TEST(SphereFigures, CornersNearThePolesSitWithinRoundingOfTheAxis) {
    const int cells = 10, rows = 10;
    const auto v = sphereSurface(cells, rows);
    for (int cell = 0; cell < cells; ++cell) {
        // bottom row: B and A (the first two vertices of a cell) on latitude -pi/2
        for (int corner : {0, 1}) {
            const glrecorder::SentVertex& south = v.at(6 * cell + corner);
            ASSERT_LT(distanceFromAxis(south), 3e-8);
            ASSERT_EQ(south.sentPosition[1], -0.5);
            ASSERT_LT(south.sentNormal[1], -0.999999);
        }
        // top row: C and D (the fifth and sixth) on the accumulated latitude near pi/2
        for (int corner : {4, 5}) {
            const glrecorder::SentVertex& north = v.at(6 * (cells * (rows - 1) + cell) + corner);
            ASSERT_LT(distanceFromAxis(north), 6e-7);
            ASSERT_NEAR(north.sentPosition[1], 0.5, 1e-12);
            ASSERT_GT(north.sentNormal[1], 0.999999);
        }
    }
}

TEST(SphereFigures, SeamSitsAtTheAccumulatedLongitudeNotSnappedToZero) {
    const int cells = 10, rows = 10;
    const auto v = sphereSurface(cells, rows);
    bool anyGap = false;
    for (int row = 1; row < rows; ++row) {
        // the last cell's B against the first cell's A, on the same latitude
        const glrecorder::SentVertex& closing = v.at(6 * (cells * row + cells - 1));
        const glrecorder::SentVertex& opening = v.at(6 * (cells * row) + 1);
        const double gap = std::hypot(closing.sentPosition[0] - opening.sentPosition[0],
                                      closing.sentPosition[2] - opening.sentPosition[2]);
        ASSERT_LT(gap, 3e-6);
        anyGap = anyGap || gap > 0.0;
    }
    EXPECT_TRUE(anyGap);
}
