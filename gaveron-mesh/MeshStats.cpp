/*
 * Computes the figures that describe a recorded triangle mesh, in two independent halves. The
 * topological half sorts the distinct positions, welds those within the tolerance, and counts
 * faces, edges and vertices over the welded points. The geometric half takes the positions as sent
 * and compares facets, vertices and normals with the primitive's signed distance function. Both
 * halves add into one MeshStats, which must hold the tolerance before the topological half runs.
 */
#include "MeshStats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <unordered_map>
#include <utility>
#include <vector>

#include "IdealSurface.h"

namespace {

// How far a normal is followed to see whether it leaves the solid: small against every feature
// of the primitives (the thinnest is the torus's tube, 0.15), large against rounding.
constexpr double kNormalProbe = 1e-3;

// The sort and the binary search in measureTopology must both use this order, or lookups would
// land on the wrong index. -0.0 and 0.0 compare equal here, as they do under the == that
// std::unique uses.
bool lexicographicLess(const glm::dvec3& a, const glm::dvec3& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

// Disjoint sets over the indices 0 to size - 1. Each item starts as its own root, and a set is
// known by the index of its root.
class UnionFind {
public:
    explicit UnionFind(std::size_t size) : m_parent(size) { std::iota(m_parent.begin(), m_parent.end(), 0); }

    std::size_t find(std::size_t item) {
        while (m_parent[item] != item) {
            // Points the item at its grandparent on the way up, which shortens the path for later
            // finds without changing any root.
            m_parent[item] = m_parent[m_parent[item]];
            item = m_parent[item];
        }
        return item;
    }

    // The root of a's set goes under the root of b's, so which index stands for a set depends on
    // the order of joins. Callers may compare roots but should read nothing else into them.
    void join(std::size_t a, std::size_t b) { m_parent[find(a)] = find(b); }

private:
    std::vector<std::size_t> m_parent;
};

struct CellKey {
    std::int64_t x, y, z;
    bool operator==(const CellKey& other) const { return x == other.x && y == other.y && z == other.z; }
};

struct CellKeyHash {
    std::size_t operator()(const CellKey& key) const {
        // Multiplying in unsigned arithmetic makes overflow wrap, where signed overflow would be
        // undefined. Negative cells therefore hash without trouble.
        const std::uint64_t mixed = static_cast<std::uint64_t>(key.x) * 0x9E3779B97F4A7C15ULL ^
                                    static_cast<std::uint64_t>(key.y) * 0xC2B2AE3D27D4EB4FULL ^
                                    static_cast<std::uint64_t>(key.z) * 0x165667B19E3779F9ULL;
        return static_cast<std::size_t>(mixed ^ (mixed >> 29));
    }
};

// The size must be above zero, since it divides. Rounding down keeps cells equally wide on both
// sides of zero: with size 0.5, -0.2 falls in cell -1 and 0.2 in cell 0.
CellKey cellOf(const glm::dvec3& p, double size) {
    return {static_cast<std::int64_t>(std::floor(p.x / size)), static_cast<std::int64_t>(std::floor(p.y / size)),
            static_cast<std::int64_t>(std::floor(p.z / size))};
}

struct Welding {
    std::vector<std::size_t> pointOf;  // welded point of each distinct position
    // The widest gap between two positions joined directly, not between the ends of a chain. With
    // tolerance 1, points at 0, 0.9 and 1.8 on a line become one point, and this is 0.9 though the
    // ends are 1.8 apart.
    double largestGap = 0.0;
};

// Joins every two distinct positions within tolerance of each other (and so, transitively,
// chains of them). Positions are bucketed in cubes of the tolerance's size, so only the 27
// buckets around a position need searching.
Welding weld(const std::vector<glm::dvec3>& positions, double tolerance) {
    Welding welding;
    UnionFind groups(positions.size());
    std::unordered_map<CellKey, std::vector<std::size_t>, CellKeyHash> buckets;
    for (std::size_t i = 0; i < positions.size(); ++i) buckets[cellOf(positions[i], tolerance)].push_back(i);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const CellKey home = cellOf(positions[i], tolerance);
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                for (std::int64_t dz = -1; dz <= 1; ++dz) {
                    const auto bucket = buckets.find({home.x + dx, home.y + dy, home.z + dz});
                    if (bucket == buckets.end()) continue;
                    for (const std::size_t j : bucket->second) {
                        // Each pair turns up from both of its ends, so it is handled only from the
                        // lower index, which also keeps a position from being paired with itself.
                        if (j <= i) continue;
                        const double gap = glm::distance(positions[i], positions[j]);
                        if (gap > tolerance) continue;
                        groups.join(i, j);
                        welding.largestGap = std::max(welding.largestGap, gap);
                    }
                }
            }
        }
    }
    welding.pointOf.resize(positions.size());
    // Roots are read only after every join is done, since a later join could still change them.
    for (std::size_t i = 0; i < positions.size(); ++i) welding.pointOf[i] = groups.find(i);
    return welding;
}

// Corners are rounded to float first, so a triangle that is thin but real in double can count as
// zero here, for example when two corners differ by 1e-9 near 1.
bool hasZeroAreaInFloat(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
    const glm::vec3 fa(a);
    const glm::vec3 cross = glm::cross(glm::vec3(b) - fa, glm::vec3(c) - fa);
    return cross.x == 0.0f && cross.y == 0.0f && cross.z == 0.0f;
}

void measureTopology(const ModelMesh& mesh, MeshStats& stats) {
    std::vector<glm::dvec3> distinct;
    distinct.reserve(mesh.triangleVertices.size());
    for (const MeshVertex& vertex : mesh.triangleVertices) distinct.push_back(vertex.position);
    std::sort(distinct.begin(), distinct.end(), lexicographicLess);
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    stats.distinctPositions = distinct.size();

    const Welding welding = weld(distinct, stats.weldTolerance);
    stats.largestSeamGap = welding.largestGap;
    auto weldedPoint = [&](const glm::dvec3& position) {
        // Every position asked for was copied into distinct, so the search finds an equal entry
        // and needs no check for a miss.
        const auto found = std::lower_bound(distinct.begin(), distinct.end(), position, lexicographicLess);
        return welding.pointOf[static_cast<std::size_t>(found - distinct.begin())];
    };

    std::map<std::pair<std::size_t, std::size_t>, std::size_t> facesOfEdge;
    std::vector<bool> used(distinct.size(), false);
    for (std::size_t first = 0; first + 3 <= mesh.triangleVertices.size(); first += 3) {
        std::size_t corner[3];
        for (int k = 0; k < 3; ++k) corner[k] = weldedPoint(mesh.triangleVertices[first + k].position);
        // A triangle with two corners welded together has no area left, so it adds no face, edge
        // or used point.
        if (corner[0] == corner[1] || corner[1] == corner[2] || corner[2] == corner[0]) {
            ++stats.collapsedTriangles;
            continue;
        }
        ++stats.weldedFaces;
        for (int k = 0; k < 3; ++k) {
            used[corner[k]] = true;
            const std::size_t a = corner[k];
            const std::size_t b = corner[(k + 1) % 3];
            // The smaller index goes first, so two neighbouring triangles that run along an edge
            // in opposite directions count towards the same entry.
            ++facesOfEdge[{std::min(a, b), std::max(a, b)}];
        }
    }
    // Only points of surviving faces count, so a point touched by collapsed triangles alone does
    // not disturb the Euler characteristic.
    stats.weldedVertices = static_cast<std::size_t>(std::count(used.begin(), used.end(), true));
    stats.weldedEdges = facesOfEdge.size();
    for (const auto& edge : facesOfEdge) {
        // An edge with one face is an open border, two faces are the normal closed case, and more
        // than two mean that sheets meet there.
        if (edge.second == 1) ++stats.boundaryEdges;
        if (edge.second > 2) ++stats.overusedEdges;
    }
    // Vertices minus edges plus faces, in signed numbers because the result can be negative. A
    // closed tetrahedron gives 4 - 6 + 4 = 2.
    stats.eulerCharacteristic = static_cast<long long>(stats.weldedVertices) -
                                static_cast<long long>(stats.weldedEdges) + static_cast<long long>(stats.weldedFaces);
}

// Twice the area is the longest edge times the height over it.
bool isSliver(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, double doubleArea) {
    const double longest = std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
    // Dividing both sides by the longest edge gives height <= ratio * longest. Kept as a product,
    // it needs no division, and three coinciding corners give 0 <= 0, a sliver.
    return doubleArea <= kSliverHeightRatio * longest * longest;
}

// Whether a direction (of the given length, not zero) at a point leads out of the solid: the
// signed distance grows along it.
bool leadsOutward(OBJ_TYPE type, const glm::dvec3& point, const glm::dvec3& direction, double length) {
    // Dividing by the length makes the step kNormalProbe long for any direction: a length of 2 is
    // scaled by 0.0005 and moves 0.001. The strict comparison below counts an unchanged distance
    // as not outward.
    const double ahead = signedDistanceToSurface(type, point + direction * (kNormalProbe / length));
    return ahead > signedDistanceToSurface(type, point);
}

// A facet's centroid lies inside a curved surface, often nearer another part of it (a coarse
// cylinder's body facet is nearer the cap), so the outward direction is taken where the surface
// is: at the corners. Inward when the direction leads into the solid at two corners or three.
bool leadsInwardAtMostCorners(OBJ_TYPE type, const std::array<glm::dvec3, 3>& corners, const glm::dvec3& direction,
                              double length) {
    int inward = 0;
    for (const glm::dvec3& corner : corners) {
        if (!leadsOutward(type, corner, direction, length)) ++inward;
    }
    return inward >= 2;
}

void measureFacets(const ModelMesh& mesh, MeshStats& stats) {
    // Triangles are runs of three vertices. Adding to first, instead of subtracting from the size,
    // keeps an empty mesh from wrapping the unsigned count.
    for (std::size_t first = 0; first + 3 <= mesh.triangleVertices.size(); first += 3) {
        const glm::dvec3& a = mesh.triangleVertices[first].position;
        const glm::dvec3& b = mesh.triangleVertices[first + 1].position;
        const glm::dvec3& c = mesh.triangleVertices[first + 2].position;
        if (hasZeroAreaInFloat(a, b, c)) ++stats.degenerateTriangles;
        const glm::dvec3 centroid = (a + b + c) / 3.0;
        const double centroidDistance = std::fabs(signedDistanceToSurface(mesh.type, centroid));
        stats.largestCentroidDistance = std::max(stats.largestCentroidDistance, centroidDistance);

        // The direction follows the winding, pointing to the side from which a, b, c run
        // counterclockwise, and its length is twice the area.
        const glm::dvec3 cross = glm::cross(b - a, c - a);
        const double doubleArea = glm::length(cross);
        const bool sliver = isSliver(a, b, c, doubleArea);
        if (sliver) ++stats.slivers;
        // The area test comes first because leadsOutward divides by this length.
        if (doubleArea > 0.0 && leadsInwardAtMostCorners(mesh.type, {a, b, c}, cross, doubleArea)) {
            ++stats.inwardFacets;
            if (sliver) ++stats.inwardSliverFacets;
        }
    }
}

void measureShape(const ModelMesh& mesh, MeshStats& stats) {
    measureFacets(mesh, stats);
    for (const MeshVertex& vertex : mesh.triangleVertices) {
        const glm::dvec3& p = vertex.position;
        // The first vertex starts both corners of the box. An empty mesh leaves hasBounds as it
        // was, so the bounds mean something only when it is set.
        if (!stats.hasBounds) {
            stats.boundsMin = stats.boundsMax = p;
            stats.hasBounds = true;
        }
        stats.boundsMin = glm::min(stats.boundsMin, p);
        stats.boundsMax = glm::max(stats.boundsMax, p);
        const double here = signedDistanceToSurface(mesh.type, p);
        stats.largestVertexDistance = std::max(stats.largestVertexDistance, std::fabs(here));
        const double length = glm::length(vertex.normal);
        // A zero normal has no direction to probe and would divide by zero in leadsOutward, so it
        // is counted apart and never as inward.
        if (length == 0.0) {
            ++stats.zeroNormals;
            continue;
        }
        if (!leadsOutward(mesh.type, p, vertex.normal, length)) ++stats.inwardNormals;
    }
}

}  // namespace

MeshStats computeStats(const ModelMesh& mesh, double weldTolerance) {
    MeshStats stats;
    stats.weldTolerance = weldTolerance;
    stats.triangles = mesh.triangleCount();
    stats.verticesSent = mesh.triangleVertices.size();
    stats.normalLines = mesh.lineCount();
    measureTopology(mesh, stats);
    measureShape(mesh, stats);
    return stats;
}
