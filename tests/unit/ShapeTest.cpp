// The primitive base: shared counts, types, the unit normal, rim stepping and the quotients
// formed in double.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "Cone.h"
#include "Cube.h"
#include "Cylinder.h"
#include "QuotientInDouble.h"
#include "RecordedCalls.h"
#include "RimStepping.h"
#include "SentGeometry.h"
#include "Sphere.h"
#include "Torus.h"

using testsupport::bitsOf;
using testsupport::recordCalls;

namespace {

// A primitive that exposes the base's unit normal.
struct BareShape : Shape {
    OBJ_TYPE getType() override { return SHAPE_CUBE; }
    using Shape::normalizeNormal;
};

std::vector<float> sentNormal(const std::function<void()>& send) {
    const auto calls = recordCalls(send);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.at(0).function, glrecorder::GlFunction::glNormal3f);
    return {float(calls[0].arguments[0]), float(calls[0].arguments[1]), float(calls[0].arguments[2])};
}

}  // namespace

TEST(Shape, ConstructingAnyPrimitiveResetsTheSharedCountsToTen) {
    Shape::m_segmentsX = 7;
    Shape::m_segmentsY = 3;
    Torus torus;
    EXPECT_EQ(Shape::m_segmentsX, 10);
    EXPECT_EQ(Shape::m_segmentsY, 10);
}

TEST(Shape, CountsSetOnOnePrimitiveTessellateAllOfThem) {
    Cube cube;
    Cylinder cylinder;
    cube.setSegments(7, 5);
    const auto triangles = glrecorder::trianglesOf(glrecorder::sentGeometryOf([&] { cylinder.draw(); }));
    // 7 fan triangles per cap and 7 cells in each of 5 rows
    EXPECT_EQ(triangles.size(), 2u * 7 + 2u * 7 * 5);
}

TEST(Shape, TypesAreNumberedInPanelOrder) {
    Cube cube;
    Cylinder cylinder;
    Cone cone;
    Sphere sphere;
    Torus torus;
    EXPECT_EQ(cube.getType(), 0);
    EXPECT_EQ(cylinder.getType(), 1);
    EXPECT_EQ(cone.getType(), 2);
    EXPECT_EQ(sphere.getType(), 3);
    EXPECT_EQ(torus.getType(), 4);
}

TEST(Shape, UnitNormalIsRoundedComponentByComponent) {
    BareShape shape;
    struct Case {
        float in[3];
        float out[3];
    };
    const Case cases[] = {
        {{0.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        // note: 3/5 and 4/5 are not floats; each component is rounded to the nearest
        {{3.0f, 0.0f, 4.0f}, {0.6f, 0.0f, 0.8f}},
        {{0.0f, -2.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in[0] << " " << c.in[1] << " " << c.in[2]);
        const auto sent = sentNormal([&] { shape.normalizeNormal(c.in[0], c.in[1], c.in[2]); });
        for (int i = 0; i < 3; ++i) EXPECT_EQ(bitsOf(sent[i]), bitsOf(c.out[i])) << "component " << i;
    }
}

TEST(Shape, UnitNormalOfTheZeroVectorIsFinite) {
    BareShape shape;
    const auto sent = sentNormal([&] { shape.normalizeNormal(glm::vec3(0.0f)); });
    for (float component : sent) EXPECT_TRUE(std::isfinite(component));
}

TEST(RimStepping, ThreeSegmentsMissTheStartByRounding) {
    const RimStep step = rimStepFor(3);
    // note: the float step angle lies just above 2 pi / 3, so its cosine is one ulp beyond -0.5
    EXPECT_EQ(bitsOf(step.cosine), bitsOf(-0x1.000002p-1f));
    RimPoint p{0.5f, 0.0f};
    p = nextRimPoint(p, step);
    EXPECT_NEAR(p.x, -0.25, 1e-6);
    EXPECT_NEAR(p.z, std::sqrt(3.0) / 4, 1e-6);
    p = nextRimPoint(p, step);
    EXPECT_NEAR(p.x, -0.25, 1e-6);
    EXPECT_NEAR(p.z, -std::sqrt(3.0) / 4, 1e-6);
    p = nextRimPoint(p, step);
    EXPECT_NEAR(p.x, 0.5, 1e-6);
    EXPECT_NE(p.z, 0.0f) << "the closing point is computed, not snapped to the start";
    EXPECT_LT(std::fabs(p.z), 1e-6f);
}

TEST(RimStepping, FourSegmentsStepAHairBeyondTheZAxis) {
    const RimStep step = rimStepFor(4);
    EXPECT_LT(step.cosine, 0.0f);
    EXPECT_NEAR(step.cosine, -4.37e-8, 1e-9);
    const RimPoint p = nextRimPoint({0.5f, 0.0f}, step);
    EXPECT_LT(p.x, 0.0f);
    EXPECT_NEAR(p.x, -2.2e-8, 1e-9);
    EXPECT_EQ(p.z, 0.5f);
}

TEST(QuotientInDouble, IsTheFloatQuotientBitForBit) {
    // note: a double carries more than twice a float's digits, so dividing in double and
    // narrowing rounds as dividing in float does; 16777217 and INT_MAX become other floats
    const float numerators[] = {1.0f, 0.5f, 2.0f * glm::pi<float>()};
    std::vector<int> counts = {16777217, INT_MAX, -1, -60};
    for (int count = 1; count <= 1000; ++count) counts.push_back(count);
    for (const float numerator : numerators) {
        for (const int count : counts) {
            const float expected = numerator / static_cast<float>(count);
            ASSERT_EQ(bitsOf(quotientInDouble(numerator, count)), bitsOf(expected)) << numerator << " / " << count;
        }
    }
}
