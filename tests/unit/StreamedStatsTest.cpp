// The figures gathered as the primitive draws are those of the mesh captured whole, to the bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "CapturedMeshSource.h"
#include "MeshStats.h"
#include "PrimitiveNames.h"
#include "ShapeSource.h"
#include "StreamedStats.h"

using testsupport::nameOf;

namespace {

// Takes the same mesh figures by two routes, computeStats over a ModelMesh held in memory and
// measureStats over a source, and requires them to agree. The first test feeds both routes from
// the primitives themselves; the second alters a captured sphere and replays it through
// CapturedMeshSource, so faulty input is compared too. Doubles go through bitsOf, because == would
// take -0 for +0 and would never match a NaN with itself.
std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Uses EXPECT rather than ASSERT, so one run reports each figure that differs. A field added to
// MeshStats goes unchecked until it gets a line here.
void expectSameStats(const MeshStats& expected, const MeshStats& actual) {
    EXPECT_EQ(actual.triangles, expected.triangles);
    EXPECT_EQ(actual.verticesSent, expected.verticesSent);
    EXPECT_EQ(actual.distinctPositions, expected.distinctPositions);
    EXPECT_EQ(actual.normalLines, expected.normalLines);
    EXPECT_EQ(actual.hasBounds, expected.hasBounds);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(bitsOf(actual.boundsMin[axis]), bitsOf(expected.boundsMin[axis])) << axis;  // -0 shows
        EXPECT_EQ(bitsOf(actual.boundsMax[axis]), bitsOf(expected.boundsMax[axis])) << axis;
    }
    EXPECT_EQ(actual.degenerateTriangles, expected.degenerateTriangles);
    EXPECT_EQ(bitsOf(actual.weldTolerance), bitsOf(expected.weldTolerance));
    EXPECT_EQ(bitsOf(actual.largestSeamGap), bitsOf(expected.largestSeamGap));
    EXPECT_EQ(actual.weldedVertices, expected.weldedVertices);
    EXPECT_EQ(actual.weldedEdges, expected.weldedEdges);
    EXPECT_EQ(actual.weldedFaces, expected.weldedFaces);
    EXPECT_EQ(actual.collapsedTriangles, expected.collapsedTriangles);
    EXPECT_EQ(actual.eulerCharacteristic, expected.eulerCharacteristic);
    EXPECT_EQ(actual.boundaryEdges, expected.boundaryEdges);
    EXPECT_EQ(actual.overusedEdges, expected.overusedEdges);
    EXPECT_EQ(bitsOf(actual.largestVertexDistance), bitsOf(expected.largestVertexDistance));
    EXPECT_EQ(bitsOf(actual.largestCentroidDistance), bitsOf(expected.largestCentroidDistance));
    EXPECT_EQ(actual.inwardNormals, expected.inwardNormals);
    EXPECT_EQ(actual.zeroNormals, expected.zeroNormals);
}

}  // namespace

TEST(StreamedStats, EqualTheFiguresOfTheMeshCapturedWhole) {
    struct Counts {
        int x, y;
    };
    // note: at 200 x 150 the cells next to the sphere's poles are small enough to weld
    const Counts counts[] = {{3, 3}, {10, 10}, {7, 3}, {3, 8}, {1, 1}, {0, 0}, {-1, 4}, {60, 60}, {200, 150}};
    PrimitiveSet all;
    for (const OBJ_TYPE type : {SHAPE_CUBE, SHAPE_CYLINDER, SHAPE_CONE, SHAPE_SPHERE, SHAPE_TORUS}) {
        for (const Counts c : counts) {
            SCOPED_TRACE(nameOf(type) + " " + std::to_string(c.x) + " " + std::to_string(c.y));
            const std::string name = nameOf(type);
            const MeshStats whole = computeStats(captureModelMesh(all.of(type), name, c.x, c.y));
            expectSameStats(whole, measureStats(ShapeSource(all.of(type), name.c_str(), c.x, c.y)));
        }
    }
}

TEST(StreamedStats, FindTheSameFaultsInAMeshTamperedWith) {
    PrimitiveSet all;
    const ModelMesh mesh = captureModelMesh(all.sphere, "sphere", 8, 6);
    // Each variant starts from its own copy of the mesh, so the alterations do not add up. Here
    // the positions stay put and only the normals turn round.
    ModelMesh flipped = mesh;
    for (MeshVertex& vertex : flipped.triangleVertices) vertex.normal = -vertex.normal;
    ModelMesh holed = mesh;
    // Erases vertices 60 to 62, the whole of triangle 20; taking fewer than three would shift the
    // corners of the triangles after it.
    holed.triangleVertices.erase(holed.triangleVertices.begin() + 3 * 20, holed.triangleVertices.begin() + 3 * 21);
    ModelMesh nearlyWelded = mesh;
    // Vertex 100 is the second corner of triangle 33 (100 = 3 * 33 + 1). Only this copy moves; the
    // neighbouring triangles keep theirs, which opens a small gap. The torn mesh moves the same
    // copy 25 times as far.
    nearlyWelded.triangleVertices[100].position.x += 4e-6;
    ModelMesh torn = mesh;
    torn.triangleVertices[100].position.x += 1e-4;
    ModelMesh signedZeros = mesh;  // -0 and +0 are one position, but keep their sign in the bounds
    for (MeshVertex& vertex : signedZeros.triangleVertices) vertex.position = -vertex.position;
    for (const ModelMesh* tampered : {&flipped, &holed, &nearlyWelded, &torn, &signedZeros}) {
        expectSameStats(computeStats(*tampered), measureStats(CapturedMeshSource(*tampered)));
    }
}
