#include "Statistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

#include "FormatParts.h"
#include "PointWelding.h"

namespace {

// How far a normal is followed to see whether it leaves the solid: small against every feature
// of the primitives (the thinnest is the torus's tube, 0.15), large against rounding.
constexpr double kNormalProbe = 1e-3;

bool hasZeroAreaInFloat(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
    const glm::vec3 fa(a);
    const glm::vec3 cross = glm::cross(glm::vec3(b) - fa, glm::vec3(c) - fa);
    return cross.x == 0.0f && cross.y == 0.0f && cross.z == 0.0f;
}

// Twice the area is the longest edge times the height over it.
bool isSliver(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, double doubleArea) {
    const double longest = std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
    return doubleArea <= kSliverHeightRatio * longest * longest;
}

// A corner of a triangle and its signed distance, found once for every figure that needs it.
struct MeasuredCorner {
    const glm::dvec3& point;
    double distance;
};

// Whether a direction (of the given length, not zero) at a point leads out of the solid: the
// signed distance grows along it.
bool leadsOutward(const PrimitiveKind& kind, const MeasuredCorner& at, const glm::dvec3& direction, double length) {
    const double ahead = kind.signedDistance(at.point + direction * (kNormalProbe / length));
    return ahead > at.distance;
}

// A facet's centroid lies inside a curved surface, often nearer another part of it (a coarse
// cylinder's body facet is nearer the cap), so the outward direction is taken where the surface
// is: at the corners. Inward when the direction leads into the solid at two corners or three: the
// third is looked at only when the first two differ.
bool leadsInwardAtMostCorners(const PrimitiveKind& kind, const std::array<MeasuredCorner, 3>& corners,
                              const glm::dvec3& direction, double length) {
    const bool firstOut = leadsOutward(kind, corners[0], direction, length);
    const bool secondOut = leadsOutward(kind, corners[1], direction, length);
    if (firstOut == secondOut) return !firstOut;
    return !leadsOutward(kind, corners[2], direction, length);
}

// The pass over draw(): every figure of a triangle or a corner on its own, as it comes, and the
// number of the position of each corner.
class SurfaceMeasure final : public glrecorder::GeometrySink {
public:
    SurfaceMeasure(const PrimitiveKind& kind, MeshStats& stats, std::size_t expectedTriangles)
        : m_kind(kind), m_stats(stats), m_positions(3 * expectedTriangles / 4 + 64) {
        m_cornerPositions.reserve(3 * expectedTriangles);
    }

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        ++m_stats.triangles;
        const std::array<MeasuredCorner, 3> corners{MeasuredCorner{a.position, m_kind.signedDistance(a.position)},
                                                    MeasuredCorner{b.position, m_kind.signedDistance(b.position)},
                                                    MeasuredCorner{c.position, m_kind.signedDistance(c.position)}};
        facet(corners);
        this->corner(a, corners[0].distance);
        this->corner(b, corners[1].distance);
        this->corner(c, corners[2].distance);
    }

    PositionIndex& positions() { return m_positions; }
    // Once the pass is over: the corners' position numbers are given a batch at a time.
    void finish() { m_positions.flush(m_cornerPositions); }
    std::vector<std::uint32_t> takeCornerPositions() { return std::move(m_cornerPositions); }

private:
    void facet(const std::array<MeasuredCorner, 3>& corners) {
        const glm::dvec3& a = corners[0].point;
        const glm::dvec3& b = corners[1].point;
        const glm::dvec3& c = corners[2].point;
        if (hasZeroAreaInFloat(a, b, c)) ++m_stats.degenerateTriangles;
        const glm::dvec3 centroid = (a + b + c) / 3.0;
        const double centroidDistance = std::fabs(m_kind.signedDistance(centroid));
        m_stats.largestCentroidDistance = std::max(m_stats.largestCentroidDistance, centroidDistance);

        const glm::dvec3 cross = glm::cross(b - a, c - a);
        const double doubleArea = glm::length(cross);
        const bool sliver = isSliver(a, b, c, doubleArea);
        if (sliver) ++m_stats.slivers;
        if (doubleArea > 0.0 && leadsInwardAtMostCorners(m_kind, corners, cross, doubleArea)) {
            ++m_stats.inwardFacets;
            if (sliver) ++m_stats.inwardSliverFacets;
        }
    }

    void corner(const glrecorder::SentVertex& corner, double distance) {
        ++m_stats.verticesSent;
        m_positions.append(corner.position, m_cornerPositions);
        const glm::dvec3& p = corner.position;
        if (!m_stats.hasBounds) {
            m_stats.boundsMin = m_stats.boundsMax = p;
            m_stats.hasBounds = true;
        }
        m_stats.boundsMin = glm::min(m_stats.boundsMin, p);
        m_stats.boundsMax = glm::max(m_stats.boundsMax, p);
        m_stats.largestVertexDistance = std::max(m_stats.largestVertexDistance, std::fabs(distance));
        const double length = glm::length(corner.normal);
        if (length == 0.0) {
            ++m_stats.zeroNormals;
            return;
        }
        if (!leadsOutward(m_kind, {p, distance}, corner.normal, length)) ++m_stats.inwardNormals;
    }

    const PrimitiveKind& m_kind;
    MeshStats& m_stats;
    PositionIndex m_positions;
    std::vector<std::uint32_t> m_cornerPositions;
};

// Each corner's position number made the number of its welded point, in place.
void weldCorners(std::vector<std::uint32_t>& corners, const Welding& welding) {
    for (std::uint32_t& corner : corners) corner = welding.pointOf[corner];
}

// The bounds of the points a kept triangle uses, the welded file's points, from the corners'
// welded points.
void measureWeldedBounds(const std::vector<std::uint32_t>& cornerPoints, const PositionIndex& positions,
                         MeshStats& stats) {
    bool any = false;
    for (std::size_t first = 0; first + 3 <= cornerPoints.size(); first += 3) {
        if (!threePoints(&cornerPoints[first])) continue;
        for (std::size_t corner = first; corner < first + 3; ++corner) {
            const glm::dvec3& p = positions[cornerPoints[corner]];
            stats.weldedBoundsMin = any ? glm::min(stats.weldedBoundsMin, p) : p;
            stats.weldedBoundsMax = any ? glm::max(stats.weldedBoundsMax, p) : p;
            any = true;
        }
    }
}

// The faces, edges and points left once the corners are welded, from the corners' welded points
// (points of them in all). Each edge is filed under its lower point: a first pass counts the edges
// of each point, a second files their upper points in one array, point after point; then the few
// edges of each point are sorted and counted.
void measureTopology(const std::vector<std::uint32_t>& cornerPoints, std::size_t points, MeshStats& stats) {
    std::vector<std::uint32_t> firstEdge(points + 1, 0);  // counts, then where each point's edges begin
    std::vector<bool> used(points, false);
    for (std::size_t first = 0; first + 3 <= cornerPoints.size(); first += 3) {
        const std::uint32_t* const corner = &cornerPoints[first];
        if (!threePoints(corner)) {
            ++stats.collapsedTriangles;
            continue;
        }
        ++stats.weldedFaces;
        for (int k = 0; k < 3; ++k) {
            used[corner[k]] = true;
            ++firstEdge[std::min(corner[k], corner[(k + 1) % 3]) + 1];
        }
    }
    if (3 * stats.weldedFaces >= 0xffffffffu) throw std::length_error("more edges than 32-bit numbers");
    for (std::size_t point = 0; point < points; ++point) firstEdge[point + 1] += firstEdge[point];
    std::vector<std::uint32_t> upperPoint(3 * stats.weldedFaces);
    std::vector<std::uint32_t> filed(firstEdge.begin(), firstEdge.end() - 1);
    for (std::size_t first = 0; first + 3 <= cornerPoints.size(); first += 3) {
        const std::uint32_t* const corner = &cornerPoints[first];
        if (!threePoints(corner)) continue;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = corner[k];
            const std::uint32_t b = corner[(k + 1) % 3];
            upperPoint[filed[std::min(a, b)]++] = std::max(a, b);
        }
    }
    for (std::size_t point = 0; point < points; ++point) {
        std::uint32_t* const begin = upperPoint.data() + firstEdge[point];
        std::uint32_t* const end = upperPoint.data() + firstEdge[point + 1];
        std::sort(begin, end);
        for (auto edge = begin; edge != end;) {
            const auto next = std::find_if(edge, end, [&](std::uint32_t other) { return other != *edge; });
            ++stats.weldedEdges;
            if (next - edge == 1) ++stats.boundaryEdges;
            if (next - edge > 2) ++stats.overusedEdges;
            edge = next;
        }
    }
    stats.weldedVertices = static_cast<std::size_t>(std::count(used.begin(), used.end(), true));
    stats.eulerCharacteristic = static_cast<long long>(stats.weldedVertices) -
                                static_cast<long long>(stats.weldedEdges) + static_cast<long long>(stats.weldedFaces);
}

}  // namespace

MeshStats computeStats(const MeshSource& source, double weldTolerance) {
    MeshStats stats;
    stats.weldTolerance = weldTolerance;
    const MeshLabel label = source.label();
    const SentCounts expected = sentCounts(label.kind, label.segmentsX, label.segmentsY);

    // a primitive's from the catalog's closed form, as a file states them; counted otherwise
    stats.normalLines = static_cast<std::size_t>(statedLines(source));

    std::vector<std::uint32_t> corners;  // each corner's position number, then its welded point's
    Welding welding;
    {
        SurfaceMeasure surface(label.kind, stats, static_cast<std::size_t>(expected.triangles));
        source.sendTriangles(surface);
        surface.finish();
        surface.positions().releaseLookUp();
        stats.distinctPositions = surface.positions().size();
        welding = weldPositions(surface.positions(), weldTolerance);
        corners = surface.takeCornerPositions();
        if (!corners.empty() && !keepsAny(corners, welding)) {
            stats.weldLeftNothing = weldLeftNothing(surface.positions(), corners, weldTolerance);
        }
        weldCorners(corners, welding);
        measureWeldedBounds(corners, surface.positions(), stats);
    }  // the positions themselves are not needed any more
    stats.largestMove = welding.largestMove;
    measureTopology(corners, welding.pointOf.size(), stats);
    return stats;
}
