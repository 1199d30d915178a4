// What every primitive must satisfy for any count: how many triangles and lines it sends, one
// closed block per drawing routine, counter-clockwise winding seen from outside, unit outward
// normals, the unit cube as bounds, and normal lines of the stated lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "CallText.h"
#include "PrimitiveNames.h"
#include "RecordedCalls.h"
#include "SentGeometry.h"

using namespace testsupport;
using namespace glrecorder;

namespace {

struct Counts {
    int x;
    int y;
};

constexpr double kTolerance = 1e-6;
// Rim stepping drifts: after 60 rows of 60 steps the cylinder's rim lies about 2e-5 outside
// its circle.
constexpr double kRimDrift = 5e-5;

// The outward direction at a point of the surface, in model space. The cube, cylinder, cone and
// sphere are convex around the origin; the torus's axis is +Z in model space and its tube is
// centred on the spine circle of radius 0.35.
glm::dvec3 outwardAt(OBJ_TYPE type, const glm::dvec3& p) {
    if (type != SHAPE_TORUS) return p;
    const glm::dvec3 towardsSpine = glm::normalize(glm::dvec3(p.x, p.y, 0.0)) * 0.35;
    return p - towardsSpine;
}

// The cone's apex vertices sit within rounding of the axis; their normal has no direction.
bool nearConeApex(OBJ_TYPE type, const glm::dvec3& p) {
    return type == SHAPE_CONE && std::hypot(p.x, p.z) < 1e-5 && p.y > 0.49;
}

double shortestEdge(const Triangle& t) {
    const glm::dvec3 a = t.corner[0]->position, b = t.corner[1]->position, c = t.corner[2]->position;
    return std::min({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
}

// The lengths a normal line may have: the cylinder's body lines run from its rim point r to
// 1.1 r (0.05 long, give or take the rim's drift), its cap lines 0.1 along Y; the sphere's from
// radius 0.5 to 0.55; the rest are 0.1 long.
bool lineLengthIsRight(OBJ_TYPE type, const Segment& s) {
    const glm::dvec3 d = s.to - s.from;
    const double length = glm::length(d);
    switch (type) {
        case SHAPE_CYLINDER: {
            if (std::fabs(d.y) > 0.0) return std::fabs(length - 0.1) < kTolerance;
            const double radius = std::hypot(s.from.x, s.from.z);
            return std::fabs(radius - 0.5) < kRimDrift && std::fabs(length - 0.1 * radius) < kTolerance;
        }
        case SHAPE_SPHERE:
            return std::fabs(length - 0.05) < kTolerance;
        case SHAPE_CUBE:
        case SHAPE_CONE:
        case SHAPE_TORUS:
            return std::fabs(length - 0.1) < kTolerance;
    }
    return false;
}

class PrimitiveInvariants : public testing::TestWithParam<std::tuple<OBJ_TYPE, Counts>> {
protected:
    PrimitiveSet primitives;
    OBJ_TYPE type = std::get<0>(GetParam());
    Counts counts = std::get<1>(GetParam());

    SentGeometry pass(bool normals) {
        Shape& shape = primitives.of(type);
        shape.setSegments(counts.x, counts.y);
        return sentGeometryOf([&] { normals ? shape.drawNormal() : shape.draw(); });
    }
};

void expectWellFormed(const SentGeometry& geometry, GLenum mode, std::size_t blocks) {
    EXPECT_EQ(geometry.blocks.size(), blocks);
    for (const SentBlock& block : geometry.blocks) {
        EXPECT_EQ(block.mode, mode);
        EXPECT_TRUE(block.strayCalls.empty()) << formatCall(block.strayCalls.front());
    }
    EXPECT_TRUE(geometry.refusedCalls.empty())
        << describe(geometry.refusedCalls.front().fault) << ": " << formatCall(geometry.refusedCalls.front().call);
    EXPECT_EQ(geometry.finalStackDepth, 0);
    EXPECT_FALSE(geometry.unclosedBlock);
}

}  // namespace

TEST_P(PrimitiveInvariants, SendsTheTrianglesAndLinesItsCountsCallFor) {
    const SentCounts expected = expectedFor(type, counts.x, counts.y);
    const SentGeometry surface = pass(false);
    const SentGeometry normals = pass(true);
    expectWellFormed(surface, GL_TRIANGLES, expected.blocks);
    expectWellFormed(normals, GL_LINES, expected.blocks);
    EXPECT_EQ(trianglesOf(surface).size(), expected.triangles);
    EXPECT_EQ(segmentsOf(normals).size(), expected.lines);
    for (const SentBlock& block : surface.blocks) EXPECT_EQ(block.vertices.size() % 3, 0u);
}

TEST_P(PrimitiveInvariants, TrianglesWindCounterClockwiseSeenFromOutside) {
    const SentGeometry surface = pass(false);
    std::size_t slivers = 0;
    for (const Triangle& t : trianglesOf(surface)) {
        // pole and apex slivers have two corners within rounding of each other; several of them
        // wind clockwise by a hair
        if (shortestEdge(t) < 1e-5) {
            ++slivers;
            continue;
        }
        // the outward direction of each corner, summed: a coarse torus's centroid may lie nearer
        // another part of the spine than its corners do
        glm::dvec3 outward(0.0);
        for (const SentVertex* corner : t.corner) outward += outwardAt(type, corner->position);
        const glm::dvec3 c = t.centroid();
        ASSERT_GT(glm::dot(t.cross(), outward), 0.0)
            << "triangle at (" << c.x << ", " << c.y << ", " << c.z << ") winds clockwise seen from outside";
    }
    const long expectedSlivers = type == SHAPE_SPHERE ? 2L * counts.x : type == SHAPE_CONE ? counts.x : 0;
    EXPECT_EQ(long(slivers), expectedSlivers);
}

TEST_P(PrimitiveInvariants, NormalsAreUnitAndPointOutward) {
    const SentGeometry surface = pass(false);
    for (const SentBlock& block : surface.blocks) {
        for (const SentVertex& v : block.vertices) {
            const glm::dvec3 p = v.position;
            SCOPED_TRACE(testing::Message() << "vertex (" << p.x << ", " << p.y << ", " << p.z << ")");
            ASSERT_TRUE(std::isfinite(v.normal.x) && std::isfinite(v.normal.y) && std::isfinite(v.normal.z));
            if (nearConeApex(type, p)) continue;
            ASSERT_NEAR(glm::length(v.normal), 1.0, kTolerance);
            ASSERT_GT(glm::dot(v.normal, outwardAt(type, p)), 0.0);
        }
    }
}

TEST_P(PrimitiveInvariants, EverythingLiesInTheUnitCube) {
    for (bool normals : {false, true}) {
        const SentGeometry geometry = pass(normals);
        const double reach = normals ? 0.6 : 0.5;
        for (const SentBlock& block : geometry.blocks) {
            for (const SentVertex& v : block.vertices) {
                for (int axis = 0; axis < 3; ++axis) ASSERT_LE(std::fabs(v.position[axis]), reach + kRimDrift);
                if (type == SHAPE_TORUS && !normals) {
                    const double fromAxis = std::hypot(v.position.x, v.position.y);
                    ASSERT_GE(fromAxis, 0.2 - kTolerance);
                    ASSERT_LE(fromAxis, 0.5 + kTolerance);
                    ASSERT_LE(std::fabs(v.position.z), 0.15 + kTolerance);
                }
            }
        }
    }
}

TEST_P(PrimitiveInvariants, NormalLinesLeaveTheSurfaceOutwardAtTheirLength) {
    for (const Segment& s : segmentsOf(pass(true))) {
        SCOPED_TRACE(testing::Message() << "line from (" << s.from.x << ", " << s.from.y << ", " << s.from.z << ")");
        ASSERT_TRUE(lineLengthIsRight(type, s)) << "length " << glm::length(s.to - s.from);
        ASSERT_GT(glm::dot(s.to - s.from, outwardAt(type, s.from)), 0.0);
    }
}

namespace {

const Counts kCounts[] = {{3, 3}, {10, 10}, {7, 3}, {3, 7}, {4, 8}, {25, 6}, {16, 32}, {60, 60}};

std::string caseName(const testing::TestParamInfo<std::tuple<OBJ_TYPE, Counts>>& info) {
    const Counts c = std::get<1>(info.param);
    return nameOf(std::get<0>(info.param)) + "_" + std::to_string(c.x) + "x" + std::to_string(c.y);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(AllShapes, PrimitiveInvariants,
                         testing::Combine(testing::ValuesIn(everyPrimitiveType()), testing::ValuesIn(kCounts)),
                         caseName);

TEST(PrimitiveEmptyCounts, CountsOfZeroAndBelowOpenAndCloseEveryBlockEmpty) {
    PrimitiveSet primitives;
    const Counts empties[] = {{0, 0}, {-1, -1}, {-1000, -1000}, {0, -7}};
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        const OBJ_TYPE type = kind.type;
        for (const Counts& c : empties) {
            SCOPED_TRACE(testing::Message() << nameOf(type) << " " << c.x << " x " << c.y);
            Shape& shape = primitives.of(type);
            shape.setSegments(c.x, c.y);
            for (bool normals : {false, true}) {
                const auto calls = recordCalls([&] { normals ? shape.drawNormal() : shape.draw(); });
                std::size_t opened = 0;
                for (std::size_t i = 0; i < calls.size(); ++i) {
                    if (calls[i].function != GlFunction::glBegin) continue;
                    ++opened;
                    ASSERT_LT(i + 1, calls.size());
                    EXPECT_EQ(calls[i + 1].function, GlFunction::glEnd);
                }
                EXPECT_EQ(opened, expectedFor(type, 1, 1).blocks);
            }
        }
    }
}
