#include "PointWelding.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace {

class UnionFind {
public:
    explicit UnionFind(std::size_t size) : m_parent(size) { std::iota(m_parent.begin(), m_parent.end(), 0u); }

    std::uint32_t find(std::uint32_t item) {
        while (m_parent[item] != item) {
            m_parent[item] = m_parent[m_parent[item]];
            item = m_parent[item];
        }
        return item;
    }

    // The smaller root stays: each group's root is its smallest item.
    void join(std::uint32_t a, std::uint32_t b) {
        const std::uint32_t rootA = find(a);
        const std::uint32_t rootB = find(b);
        if (rootA < rootB) {
            m_parent[rootB] = rootA;
        } else {
            m_parent[rootA] = rootB;
        }
    }

    // Every item's root, the table given up to hold them.
    std::vector<std::uint32_t> roots() && {
        for (std::uint32_t item = 0; item < m_parent.size(); ++item) m_parent[item] = find(item);
        return std::move(m_parent);
    }

private:
    std::vector<std::uint32_t> m_parent;
};

// A cube's place on each axis. Clamped to 32 bits, which only far out puts more points into one
// cube: the cubes stay in order, so points within the tolerance still fall in the same or
// neighbouring ones.
struct Cell {
    std::int32_t x, y, z;

    bool operator<(const Cell& other) const { return std::tie(x, y, z) < std::tie(other.x, other.y, other.z); }
    bool operator<=(const Cell& other) const { return !(other < *this); }
};

struct CelledPoint {
    Cell cell;
    std::uint32_t number;
};

// The smallest cube: a tolerance below it is searched in cubes of this size, which holds the
// primitives' coordinates (within 1 of the origin) inside 32-bit places, where a smaller cube would
// clamp most of them into the outermost few.
constexpr double kSmallestCell = 1e-9;

std::int32_t cellOn(double coordinate, double size) {
    // one short of the ends, so that a neighbour's place is a number too
    constexpr double kFarthest = 2147483646.0;
    const double place = std::floor(coordinate / size);
    return place == place ? static_cast<std::int32_t>(std::clamp(place, -kFarthest, kFarthest)) : 0;  // NaN: 0
}

Cell cellOf(const glm::dvec3& p, double size) { return {cellOn(p.x, size), cellOn(p.y, size), cellOn(p.z, size)}; }

}  // namespace

Welding weldPositions(const DistinctIndex<glm::dvec3>& positions, double tolerance) {
    const std::size_t count = positions.size();
    Welding welding;
    if (!(tolerance > 0.0)) {
        // positions within 0 of each other are equal, and equal positions are one number already
        welding.pointOf.resize(count);
        std::iota(welding.pointOf.begin(), welding.pointOf.end(), 0u);
        return welding;
    }
    const double cellSize = std::max(tolerance, kSmallestCell);
    std::vector<CelledPoint> sorted(count);
    for (std::size_t number = 0; number < count; ++number) {
        sorted[number] = {cellOf(positions[number], cellSize), static_cast<std::uint32_t>(number)};
    }
    std::sort(sorted.begin(), sorted.end(), [](const CelledPoint& a, const CelledPoint& b) { return a.cell < b.cell; });

    UnionFind groups(count);
    // the nine columns (x + dx, y + dy) around a point, each searched from z - 1 to z + 1; as the
    // sweep moves on in sorted order, each column's first cube only moves on too
    constexpr int kColumns = 9;
    std::size_t cursor[kColumns] = {};
    for (std::size_t at = 0; at < count; ++at) {
        const CelledPoint& point = sorted[at];
        const glm::dvec3& p = positions[point.number];
        for (int column = 0; column < kColumns; ++column) {
            // the step first: a place one short of the end has room for +1, not for +2 - 1
            const std::int32_t x = point.cell.x + (column / 3 - 1);
            const std::int32_t y = point.cell.y + (column % 3 - 1);
            const Cell first{x, y, point.cell.z - 1};
            const Cell last{x, y, point.cell.z + 1};
            std::size_t& from = cursor[column];
            while (from < count && sorted[from].cell < first) ++from;
            for (std::size_t other = from; other < count && sorted[other].cell <= last; ++other) {
                if (other <= at) continue;  // each pair once, from the one that comes first
                const double gap = glm::distance(p, positions[sorted[other].number]);
                if (gap > tolerance) continue;
                groups.join(point.number, sorted[other].number);
                welding.largestGap = std::max(welding.largestGap, gap);
            }
        }
    }
    welding.pointOf = std::move(groups).roots();
    return welding;
}
