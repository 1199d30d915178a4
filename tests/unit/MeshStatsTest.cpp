// The figures of gaveron-mesh stats, against what each tessellation must give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "DrawnShape.h"
#include "MeshSource.h"
#include "PrimitiveNames.h"
#include "Statistics.h"

using testsupport::Corner;
using testsupport::DrawnShape;
using testsupport::nameOf;

namespace {

MeshStats statsOf(OBJ_TYPE type, int segmentsX, int segmentsY) {
    PrimitiveSet all;
    const PrimitiveKind& kind = *primitiveKindOf(type);
    return computeStats(ShapeSource(kind.in(all), kind, segmentsX, segmentsY));
}

// The figures of a drawn stand-in, measured against the surface of the primitive of that type.
MeshStats statsOf(DrawnShape& drawn, OBJ_TYPE type) {
    return computeStats(ShapeSource(drawn, *primitiveKindOf(type), 1, 1));
}

DrawnShape drawnCopyOf(OBJ_TYPE type, int segmentsX, int segmentsY) {
    PrimitiveSet all;
    return testsupport::drawnCopyOf(all.of(type), segmentsX, segmentsY);
}

// Once coincident points are welded, each primitive is a closed surface: every edge borders two
// faces, so E = 3F/2, and V - E + F is 2 for the four that are topological spheres, 0 for the
// torus. The faces and points expected after welding, for n = SEGMENTS_X and m = SEGMENTS_Y:
//   cube      F = 12nm (two a cell, six faces)     V = 2 + F/2 (the faces' shared borders weld),
//             when n = m (see the next test for n != m)
//   cylinder  F = 2n + 2nm (two fans, m rows)      V = 2 + n(m + 1): two cap centres, m + 1 rims
//   cone      F = 2nm: the top row's (U0, U1, L0) has two corners on the tiny top rim, which
//             welds into the apex, so n of the 2nm + n triangles collapse; V = 1 + nm + 1
//   sphere    F = 2nm - 2n: the bottom row's corners A, B and the top row's C, D lie within
//             rounding of the axis and weld into the poles, collapsing one triangle in each
//             cell of those rows; V = 2 + n(m - 1)
//   torus     F = 2nm, V = nm: every grid point once, the closing edges welded onto the opening ones
struct Topology {
    OBJ_TYPE type;
    int n;
    int m;
    std::size_t sent;  // triangles as drawn
    std::size_t faces;
    std::size_t points;
    long long euler;
};

}  // namespace

TEST(MeshStats, WeldedPrimitivesAreClosedSurfacesOfTheirGenus) {
    const Topology cases[] = {
        {SHAPE_CUBE, 10, 10, 1200, 1200, 602, 2},   {SHAPE_CUBE, 7, 7, 588, 588, 296, 2},
        {SHAPE_CYLINDER, 10, 10, 220, 220, 112, 2}, {SHAPE_CYLINDER, 60, 3, 480, 480, 242, 2},
        {SHAPE_CONE, 10, 10, 210, 200, 102, 2},     {SHAPE_CONE, 3, 8, 51, 48, 26, 2},
        {SHAPE_SPHERE, 10, 10, 200, 180, 92, 2},    {SHAPE_SPHERE, 60, 60, 7200, 7080, 3542, 2},
        {SHAPE_SPHERE, 3, 3, 18, 12, 8, 2},         {SHAPE_TORUS, 10, 10, 200, 200, 100, 0},
        {SHAPE_TORUS, 3, 3, 18, 18, 9, 0},          {SHAPE_TORUS, 60, 7, 840, 840, 420, 0},
    };
    for (const Topology& expected : cases) {
        SCOPED_TRACE(nameOf(expected.type) + " " + std::to_string(expected.n) + " " + std::to_string(expected.m));
        const MeshStats stats = statsOf(expected.type, expected.n, expected.m);
        EXPECT_EQ(stats.triangles, expected.sent);
        EXPECT_EQ(stats.verticesSent, 3 * expected.sent);
        EXPECT_EQ(stats.weldedFaces, expected.faces);
        EXPECT_EQ(stats.collapsedTriangles, expected.sent - expected.faces);
        EXPECT_EQ(stats.weldedVertices, expected.points);
        EXPECT_EQ(stats.weldedEdges, 3 * expected.faces / 2);
        EXPECT_EQ(stats.boundaryEdges, 0u);
        EXPECT_EQ(stats.overusedEdges, 0u);
        EXPECT_EQ(stats.eulerCharacteristic, expected.euler);
    }
}

TEST(MeshStats, CubeFacesMeetVertexToVertexOnlyWithEqualCounts) {
    // Face x and face y run along different axes on different faces: the edges parallel to Z
    // are cut into n pieces on the X faces (whose x runs along Z) and into m pieces on the Y
    // faces (whose y does). With n != m those four edges do not weld; all n + m pieces of each
    // stay open, and the remaining eight edges of the cube match.
    const int cases[][2] = {{3, 7}, {10, 4}, {60, 59}};
    for (const auto& counts : cases) {
        SCOPED_TRACE(std::to_string(counts[0]) + " " + std::to_string(counts[1]));
        const MeshStats stats = statsOf(SHAPE_CUBE, counts[0], counts[1]);
        EXPECT_EQ(stats.boundaryEdges, 4u * static_cast<std::size_t>(counts[0] + counts[1]));
        EXPECT_EQ(stats.collapsedTriangles, 0u);
    }
}

TEST(MeshStats, SeamsMissByRoundingOnlyAndVerticesLieOnTheSurface) {
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        const OBJ_TYPE type = kind.type;
        for (const int count : {3, 10, 60}) {
            SCOPED_TRACE(nameOf(type) + " " + std::to_string(count));
            const MeshStats stats = statsOf(type, count, count);
            // every primitive has points computed twice along different roads (a closing rim
            // point, a shared cube edge), so some gap is there, but only of rounding size
            EXPECT_GT(stats.largestMove, 0.0);
            EXPECT_LT(stats.largestMove, 3e-6);
            // the cylinder's rim drifts most: about 2e-5 outward in its last row at 60 by 60
            const double offSurface = type == SHAPE_CYLINDER ? 3e-5 : 1e-6;
            EXPECT_LT(stats.largestVertexDistance, offSurface);
            EXPECT_EQ(stats.inwardNormals, 0u);
            EXPECT_LT(stats.distinctPositions, stats.verticesSent);
            ASSERT_TRUE(stats.hasBounds);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(stats.boundsMin[axis], -0.5 - offSurface);
                EXPECT_LE(stats.boundsMax[axis], 0.5 + offSurface);
                EXPECT_LT(stats.boundsMin[axis], -0.12);  // the torus is thinnest: 0.15 sin 120 degrees about Z at 3
                EXPECT_GT(stats.boundsMax[axis], 0.12);
            }
        }
    }
}

TEST(MeshStats, ChordErrorIsZeroOnFlatFacesAndShrinksWithTheSquareOfTheCount) {
    EXPECT_EQ(statsOf(SHAPE_CUBE, 7, 7).largestCentroidDistance, 0.0);
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        const OBJ_TYPE type = kind.type;
        if (type == SHAPE_CUBE) continue;  // flat faces, above
        SCOPED_TRACE(nameOf(type));
        const double coarse = statsOf(type, 10, 10).largestCentroidDistance;
        const double fine = statsOf(type, 60, 60).largestCentroidDistance;
        // a chord of angle a sags by r(1 - cos(a/2)), about r a^2 / 8: six times the count, a
        // thirty-sixth of the sag
        EXPECT_GT(coarse, 0.005);
        EXPECT_LT(coarse, 0.05);
        EXPECT_GT(fine / coarse, 1.0 / 50.0);
        EXPECT_LT(fine / coarse, 1.0 / 25.0);
    }
    // the sphere's widest triangles at 10 by 10 span 36 degrees of longitude at the equator
    const double sag = 0.5 * (1.0 - std::cos(glm::radians(18.0)));
    EXPECT_GT(statsOf(SHAPE_SPHERE, 10, 10).largestCentroidDistance, sag / 2);
}

TEST(MeshStats, ConeApexRowIsDegenerateExactlyWhenItsTopRadiusIsZero) {
    // the running radius 0.5 - k * (0.5 / m) reaches exactly zero for powers of two
    for (const int rows : {4, 8, 16, 32}) {
        SCOPED_TRACE(rows);
        const MeshStats stats = statsOf(SHAPE_CONE, 5, rows);
        EXPECT_EQ(stats.degenerateTriangles, 5u);  // (U0, U1, L0) with U0 and U1 both the apex
        EXPECT_EQ(stats.zeroNormals, 3u * 5);      // the apex corners of both triangles of each cell
    }
    for (const int rows : {3, 10, 60}) {
        SCOPED_TRACE(rows);
        const MeshStats stats = statsOf(SHAPE_CONE, 5, rows);
        EXPECT_EQ(stats.degenerateTriangles, 0u);
        EXPECT_EQ(stats.zeroNormals, 0u);
    }
    EXPECT_EQ(statsOf(SHAPE_SPHERE, 10, 10).degenerateTriangles, 0u);  // near-pole slivers keep some area
}

TEST(MeshStats, FindsInwardNormalsOpenEdgesAndAWeldGapItIsShown) {
    DrawnShape mesh = drawnCopyOf(SHAPE_SPHERE, 8, 6);
    const MeshStats sound = statsOf(mesh, SHAPE_SPHERE);
    EXPECT_EQ(sound.eulerCharacteristic, 2);  // drawn again, the sphere is the sphere

    DrawnShape flipped = mesh;
    for (Corner& corner : flipped.corners) corner.normal = -corner.normal;
    EXPECT_EQ(statsOf(flipped, SHAPE_SPHERE).inwardNormals, flipped.corners.size());

    // one triangle fewer leaves a hole bordered by three open edges, and a disc: V - E + F = 1
    DrawnShape holed = mesh;
    holed.corners.erase(holed.corners.begin() + 3 * 20, holed.corners.begin() + 3 * 21);
    const MeshStats hole = statsOf(holed, SHAPE_SPHERE);
    EXPECT_EQ(hole.boundaryEdges, 3u);
    EXPECT_EQ(hole.eulerCharacteristic, 1);

    // one copy of a corner moved by 4e-6: still welded, and the gap is that far
    DrawnShape moved = mesh;
    moved.corners[100].position.x += 4e-6;
    const MeshStats shifted = statsOf(moved, SHAPE_SPHERE);
    EXPECT_EQ(shifted.eulerCharacteristic, 2);
    EXPECT_NEAR(shifted.largestMove, 4e-6, 1e-7);
    EXPECT_GT(shifted.largestMove, sound.largestMove);
    // moved beyond the tolerance it splits from its copies and tears the surface open
    moved.corners[100].position.x += 1e-4;
    EXPECT_GT(statsOf(moved, SHAPE_SPHERE).boundaryEdges, 0u);
}

TEST(MeshStats, NothingDrawnGivesNoBoundsAndZeroCounts) {
    const MeshStats stats = statsOf(SHAPE_TORUS, 0, -5);
    EXPECT_FALSE(stats.hasBounds);
    EXPECT_EQ(stats.triangles, 0u);
    EXPECT_EQ(stats.normalLines, 0u);
    EXPECT_EQ(stats.eulerCharacteristic, 0);
}

TEST(MeshStats, SliversAreTheRowsThatMeetAtAPointAndNothingElse) {
    // The sphere's first and last bands meet at the poles: in each of their cells one triangle
    // has two corners within rounding of the axis, a sliver, so 2n of them. The cone's top row
    // meets at the apex: its (U0, U1, L0) has U0 and U1 on a tip rim of radius within rounding
    // of zero, so n. The other primitives have no point where triangles meet.
    struct Case {
        OBJ_TYPE type;
        int n;
        int m;
        std::size_t slivers;
    };
    const Case cases[] = {
        {SHAPE_SPHERE, 3, 3, 6},  {SHAPE_SPHERE, 10, 10, 20},  {SHAPE_SPHERE, 7, 3, 14},   {SHAPE_SPHERE, 60, 60, 120},
        {SHAPE_CONE, 3, 3, 3},    {SHAPE_CONE, 10, 10, 10},    {SHAPE_CONE, 60, 60, 60},   {SHAPE_CUBE, 10, 10, 0},
        {SHAPE_CUBE, 60, 3, 0},   {SHAPE_CYLINDER, 10, 10, 0}, {SHAPE_CYLINDER, 3, 60, 0}, {SHAPE_TORUS, 3, 3, 0},
        {SHAPE_TORUS, 60, 60, 0},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(nameOf(expected.type) + " " + std::to_string(expected.n) + " " + std::to_string(expected.m));
        const MeshStats stats = statsOf(expected.type, expected.n, expected.m);
        EXPECT_EQ(stats.slivers, expected.slivers);
        // a sliver at a pole or the apex is exactly what welding collapses
        EXPECT_EQ(stats.collapsedTriangles, expected.slivers);
    }
}

TEST(MeshStats, SliverIsAHeightUnderTheRatioOfTheLongestEdge) {
    // one triangle with its longest edge of length 1 from (0,0,0) to (1,0,0): its height is the
    // apex's distance from that edge
    struct Case {
        double height;
        bool sliver;
    };
    const Case cases[] = {
        {0.5, false}, {1.01 * kSliverHeightRatio, false}, {0.99 * kSliverHeightRatio, true}, {0.0, true}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.height);
        DrawnShape mesh;
        for (const glm::dvec3 corner : {glm::dvec3(0, 0, 0), glm::dvec3(1, 0, 0), glm::dvec3(0.5, each.height, 0)}) {
            mesh.corners.push_back({corner, glm::dvec3(0, 0, 1)});
        }
        EXPECT_EQ(statsOf(mesh, SHAPE_CUBE).slivers, each.sliver ? 1u : 0u);
    }
}

TEST(MeshStats, InwardFacetsAreThoseWoundClockwiseSeenFromOutside) {
    // On the sphere the outward direction is the radius itself, so a facet winds inward exactly
    // when (b - a) x (c - a) points against its centroid: counted here directly. Only the pole
    // slivers do, their winding decided by how their corners on the axis round.
    for (const int count : {3, 10, 60}) {
        SCOPED_TRACE(count);
        PrimitiveSet all;
        all.sphere.setSegments(count, count);
        const glrecorder::SentGeometry surface = glrecorder::sentGeometryOf([&] { all.sphere.draw(); });
        std::size_t againstRadius = 0;
        for (const glrecorder::Triangle& t : glrecorder::trianglesOf(surface)) {
            const glm::dvec3 a = t.corner[0]->position;
            const glm::dvec3 b = t.corner[1]->position;
            const glm::dvec3 c = t.corner[2]->position;
            if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0) ++againstRadius;
        }
        const MeshStats stats = statsOf(SHAPE_SPHERE, count, count);
        if (count == 10) {
            EXPECT_EQ(againstRadius, 20u);  // note: all 2n pole slivers, as first reported
        }
        EXPECT_EQ(stats.inwardFacets, againstRadius);
        EXPECT_GT(stats.inwardFacets, 0u);
        EXPECT_EQ(stats.inwardSliverFacets, stats.inwardFacets);
        EXPECT_EQ(stats.inwardNormals, 0u);  // the normals sent at those corners are sound
    }
    // the other primitives wind counter-clockwise seen from outside, every facet
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        const OBJ_TYPE type = kind.type;
        if (type == SHAPE_SPHERE) continue;
        for (const int count : {3, 10, 60}) {
            SCOPED_TRACE(nameOf(type) + " " + std::to_string(count));
            EXPECT_EQ(statsOf(type, count, count).inwardFacets, 0u);
        }
    }
}

TEST(MeshStats, ReversedWindingTurnsEveryFacetInwardAndLeavesTheNormalsAlone) {
    DrawnShape mesh = drawnCopyOf(SHAPE_TORUS, 8, 6);
    for (std::size_t first = 0; first + 3 <= mesh.corners.size(); first += 3) {
        std::swap(mesh.corners[first + 1], mesh.corners[first + 2]);
    }
    const MeshStats stats = statsOf(mesh, SHAPE_TORUS);
    EXPECT_EQ(stats.inwardFacets, stats.triangles);
    EXPECT_EQ(stats.inwardSliverFacets, 0u);
    EXPECT_EQ(stats.inwardNormals, 0u);
}

TEST(MeshStats, SignedZerosAreOnePositionAndTheBoundsKeepTheZeroSeenFirst) {
    // two triangles joined along A-C, A sent once with x = -0 and once with x = +0
    const glm::dvec3 normal(0.0, 0.0, 1.0);
    DrawnShape mesh;
    mesh.corners = {{{-0.0, 0.0, 0.0}, normal}, {{1.0, 0.0, 0.0}, normal}, {{0.0, 1.0, 0.0}, normal},
                    {{0.0, 0.0, 0.0}, normal},  {{0.0, 1.0, 0.0}, normal}, {{0.0, 0.0, 1.0}, normal}};
    const MeshStats stats = statsOf(mesh, SHAPE_CUBE);
    EXPECT_EQ(stats.distinctPositions, 4u);
    EXPECT_EQ(stats.weldedVertices, 4u);
    EXPECT_EQ(stats.weldedEdges, 5u);  // A-C once for both triangles
    EXPECT_EQ(stats.boundaryEdges, 4u);
    EXPECT_EQ(stats.eulerCharacteristic, 1);  // a disc
    EXPECT_EQ(stats.largestMove, 0.0);        // equal numbers, not merely close ones
    // neither zero is less than the other, so the first one met stays the least x
    EXPECT_TRUE(std::signbit(stats.boundsMin.x));
    EXPECT_EQ(stats.boundsMin, glm::dvec3(0.0));
    EXPECT_EQ(stats.boundsMax, glm::dvec3(1.0));
}
