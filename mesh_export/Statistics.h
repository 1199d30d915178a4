#pragma once
// The statistics of a tessellation: the figures (MeshStats.cpp, which finds the points that
// coincide through PointWelding.h) and their report, as text or JSON (StatsReport.cpp).
#include <cstddef>
#include <cstdio>
#include <string>

#include <glm/glm.hpp>

#include "MeshSource.h"
#include "PointWelding.h"

// Figures that tell whether a tessellation is sound: counts, bounds, degenerate triangles, how
// far apart points lie that should coincide, the topology after welding those points together,
// and how far the triangles stray from the exact surface.

// A sliver is a triangle whose height over its longest edge is under this fraction of that
// edge (so zero-area triangles are slivers too). Whatever the counts, gaveron-mesh's own
// triangles stay far above it (the thinnest, a cube cell 1000 by 1 cut corner to corner, is at
// 1e-3), while the sphere's pole facets, whose two corners on the axis miss each other by
// rounding, lie many orders below.
constexpr double kSliverHeightRatio = 1e-4;

struct MeshStats {
    std::size_t triangles = 0;
    std::size_t verticesSent = 0;
    std::size_t distinctPositions = 0;  // bit-exact positions
    std::size_t normalLines = 0;

    bool hasBounds = false;  // false when nothing is drawn
    glm::dvec3 boundsMin{0.0};
    glm::dvec3 boundsMax{0.0};

    std::size_t degenerateTriangles = 0;  // zero cross product of the corners rounded to float
    std::size_t slivers = 0;              // by kSliverHeightRatio, degenerate ones included

    double weldTolerance = kDefaultWeldTolerance;
    double largestMove = 0.0;         // largest distance from a position to the point it is welded into
    std::size_t weldedVertices = 0;   // V: welded points used by a remaining face
    glm::dvec3 weldedBoundsMin{0.0};  // the bounds of those points, when there are any
    glm::dvec3 weldedBoundsMax{0.0};
    std::size_t weldedEdges = 0;         // E
    std::size_t weldedFaces = 0;         // F: triangles whose corners stay three different points
    std::size_t collapsedTriangles = 0;  // triangles with two corners welded into one point
    long long eulerCharacteristic = 0;   // V - E + F
    std::size_t boundaryEdges = 0;       // edges of one face only: the surface is not closed there
    std::size_t overusedEdges = 0;       // edges of more than two faces
    // "" unless the weld left no triangle of those drawn: then what PointWelding.h's
    // weldLeftNothing says, and stats prints no figures
    std::string weldLeftNothing;

    double largestVertexDistance = 0.0;    // from the exact surface
    double largestCentroidDistance = 0.0;  // the chord error

    std::size_t inwardNormals = 0;  // vertices whose normal leads into the solid (or along its surface)
    std::size_t zeroNormals = 0;    // vertices sent with a zero normal, which has no direction

    // Facets whose normal from the vertex order, (b - a) x (c - a) as an STL file carries it,
    // leads into the solid from their centroid: wound clockwise seen from outside. Facets
    // without area have no normal and count as neither.
    std::size_t inwardFacets = 0;
    std::size_t inwardSliverFacets = 0;  // of those, the slivers
};

// Gathered while the primitive draws: one pass measures each triangle and corner as it comes and
// numbers the distinct positions (PositionIndex), keeping only those and one number a corner;
// the welding (PointWelding), the edges and the counts follow from them. Some 35 to 70 bytes a
// triangle for the primitives' meshes, where a position is shared by two to six corners.
MeshStats computeStats(const MeshSource& source, double weldTolerance = kDefaultWeldTolerance);

// The figures of MeshStats for a reader: aligned "label  value" lines, or one JSON object, both
// written from one table of the figures in their order.

std::string statsText(const MeshLabel& mesh, const MeshStats& stats);  // the page shows it as it is
void writeStatsText(const MeshLabel& mesh, const MeshStats& stats, std::FILE* out);
void writeStatsJson(const MeshLabel& mesh, const MeshStats& stats, std::FILE* out);
