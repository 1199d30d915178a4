// The catalog of the primitives: its rows and look-ups, the instance each row finds in a set,
// the exact surfaces the rows point at, and the closed-form counts at the edges of the counts.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "PrimitiveCatalog.h"
#include "SentGeometry.h"

namespace {

constexpr double kExact = 1e-15;  // the surfaces below are met at points with short binary forms

}  // namespace

TEST(PrimitiveCatalog, EachRowFindsItsOwnPrimitiveAndTheRowsRunInTypeOrder) {
    PrimitiveSet set;
    int row = 0;
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(static_cast<int>(kind.type), row++);  // the panel's order is the order of OBJ_TYPE
        EXPECT_EQ(kind.in(set).getType(), kind.type);
        EXPECT_EQ(&set.of(kind.type), &kind.in(set));
        EXPECT_EQ(primitiveKindOf(kind.type), &kind);
        EXPECT_EQ(primitiveKindNamed(kind.name), &kind);
        EXPECT_EQ(primitiveKindLabelled(kind.label), &kind);
    }
}

TEST(PrimitiveCatalog, ATypeOutsideTheRowsIsNoKindAndTheSetGivesItTheCube) {
    PrimitiveSet set;
    for (const int type : {-1, 5, 1000}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(primitiveKindOf(static_cast<OBJ_TYPE>(type)), nullptr);
        EXPECT_EQ(&set.of(static_cast<OBJ_TYPE>(type)), &set.cube);
    }
}

TEST(PrimitiveCatalog, NamesAndLabelsAreMatchedExactly) {
    // note: the torus is "Special" on the panel and "torus" on the command line, never crossed
    const struct {
        const char* word;
        const PrimitiveKind* named;
        const PrimitiveKind* labelled;
    } cases[] = {
        {"torus", primitiveKindOf(SHAPE_TORUS), nullptr},
        {"Special", nullptr, primitiveKindOf(SHAPE_TORUS)},
        {"Torus", nullptr, nullptr},
        {"cube", primitiveKindOf(SHAPE_CUBE), nullptr},
        {"Cube", nullptr, primitiveKindOf(SHAPE_CUBE)},
        {"", nullptr, nullptr},
        {"cube ", nullptr, nullptr},
        {"cub", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.word + "'");
        EXPECT_EQ(primitiveKindNamed(c.word), c.named);
        EXPECT_EQ(primitiveKindLabelled(c.word), c.labelled);
    }
    EXPECT_STREQ(primitiveNamesText(), "cube, cylinder, cone, sphere or torus");
}

TEST(PrimitiveCatalog, EachSurfaceIsMetWhereItsDefinitionPutsIt) {
    // distances from the definitions: the unit cube, radius 0.5 and height 1 about Y for the
    // cylinder and cone (apex at y = 0.5), radius 0.5 for the sphere, spine 0.35 and tube 0.15
    // about Z for the torus
    const struct {
        OBJ_TYPE type;
        glm::dvec3 point;
        double distance;
    } cases[] = {
        {SHAPE_CUBE, {0.5, 0.0, 0.0}, 0.0},     {SHAPE_CUBE, {0.0, 0.0, 0.0}, -0.5},
        {SHAPE_CUBE, {0.5, 0.5, 0.5}, 0.0},     {SHAPE_CUBE, {1.5, 0.0, 0.0}, 1.0},
        {SHAPE_CYLINDER, {0.5, 0.0, 0.0}, 0.0}, {SHAPE_CYLINDER, {0.0, 0.5, 0.0}, 0.0},
        {SHAPE_CYLINDER, {0.0, 0.0, 1.0}, 0.5}, {SHAPE_CYLINDER, {0.0, 0.25, 0.0}, -0.25},
        {SHAPE_CONE, {0.0, 0.5, 0.0}, 0.0},     {SHAPE_CONE, {0.5, -0.5, 0.0}, 0.0},
        {SHAPE_CONE, {0.0, -0.5, 0.0}, 0.0},    {SHAPE_CONE, {0.0, -0.75, 0.0}, 0.25},
        {SHAPE_CONE, {0.0, -0.25, 0.0}, -0.25}, {SHAPE_SPHERE, {0.0, 0.5, 0.0}, 0.0},
        {SHAPE_SPHERE, {0.0, 0.0, 0.0}, -0.5},  {SHAPE_SPHERE, {0.0, 0.0, -1.0}, 0.5},
        {SHAPE_TORUS, {0.5, 0.0, 0.0}, 0.0},    {SHAPE_TORUS, {0.0, -0.2, 0.0}, 0.0},
        {SHAPE_TORUS, {0.35, 0.0, 0.15}, 0.0},  {SHAPE_TORUS, {0.0, 0.0, 0.0}, 0.2},
    };
    for (const auto& c : cases) {
        const PrimitiveKind& kind = *primitiveKindOf(c.type);
        SCOPED_TRACE(testing::Message() << kind.name << " at " << c.point.x << " " << c.point.y << " " << c.point.z);
        EXPECT_NEAR(kind.signedDistance(c.point), c.distance, kExact);
    }
    // the centre of the torus's tube is inside it, a tube's radius deep
    EXPECT_NEAR(primitiveKindOf(SHAPE_TORUS)->signedDistance({0.0, 0.35, 0.0}), -0.15, 1e-15);
}

TEST(PrimitiveCatalog, CountsOfZeroAndBelowSendNothingAndACountOfRowsOfZeroLeavesTheCaps) {
    PrimitiveSet set;
    // note: with no rows the cylinder still has its two fans and the cone its base fan; each fan
    // triangle sends three normal lines
    const struct {
        OBJ_TYPE type;
        int x;
        int y;
        std::uint64_t triangles;
        std::uint64_t lines;
    } cases[] = {
        {SHAPE_CUBE, -5, 7, 0, 0},    {SHAPE_CUBE, 3, 0, 0, 0},        {SHAPE_CYLINDER, 3, 0, 6, 18},
        {SHAPE_CYLINDER, 0, 9, 0, 0}, {SHAPE_CONE, 3, -1, 3, 9},       {SHAPE_CONE, -3, 3, 0, 0},
        {SHAPE_SPHERE, 3, 0, 0, 0},   {SHAPE_TORUS, INT_MIN, 4, 0, 0}, {SHAPE_TORUS, 1, 1, 2, 6},
    };
    for (const auto& c : cases) {
        const PrimitiveKind& kind = *primitiveKindOf(c.type);
        SCOPED_TRACE(testing::Message() << kind.name << " " << c.x << " " << c.y);
        const SentCounts counts = sentCounts(kind, c.x, c.y);
        EXPECT_EQ(counts.triangles, c.triangles);
        EXPECT_EQ(counts.lines, c.lines);
        // and the primitive agrees, every block opened and closed also when empty
        Shape& shape = kind.in(set);
        shape.setSegments(c.x, c.y);
        const glrecorder::SentGeometry surface = glrecorder::sentGeometryOf([&] { shape.draw(); });
        const glrecorder::SentGeometry lines = glrecorder::sentGeometryOf([&] { shape.drawNormal(); });
        EXPECT_EQ(glrecorder::trianglesOf(surface).size(), c.triangles);
        EXPECT_EQ(glrecorder::segmentsOf(lines).size(), c.lines);
        EXPECT_EQ(surface.blocks.size(), counts.blocks);
        EXPECT_EQ(lines.blocks.size(), counts.blocks);
    }
}

TEST(PrimitiveCatalog, CountsPastSixtyFourBitsAreTheLargestAndThoseBelowExact) {
    // note: (2^31 - 1)^2 = 2^62 - 2^32 + 1; twelve of those pass 2^64, two do not
    const std::uint64_t cells = std::uint64_t{INT_MAX} * std::uint64_t{INT_MAX};
    const SentCounts cube = sentCounts(*primitiveKindOf(SHAPE_CUBE), INT_MAX, INT_MAX);
    EXPECT_EQ(cube.triangles, UINT64_MAX);
    EXPECT_EQ(cube.lines, UINT64_MAX);
    const SentCounts sphere = sentCounts(*primitiveKindOf(SHAPE_SPHERE), INT_MAX, INT_MAX);
    EXPECT_EQ(sphere.triangles, 2 * cells);
    EXPECT_EQ(sphere.lines, UINT64_MAX);  // six a cell
    const SentCounts cylinder = sentCounts(*primitiveKindOf(SHAPE_CYLINDER), INT_MAX, 1);
    EXPECT_EQ(cylinder.triangles, 4 * std::uint64_t{INT_MAX});  // a row of two a cell and two fans
}
