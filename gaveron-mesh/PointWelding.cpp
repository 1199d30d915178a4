#include "PointWelding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <tuple>

namespace {

// +0.0 turns -0 into +0 and leaves every other number as it is.
glm::dvec3 withoutSignedZeros(const glm::dvec3& p) { return p + glm::dvec3(0.0); }

std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::size_t hashOf(const glm::dvec3& p) {
    std::uint64_t h = bitsOf(p.x) * 0x9E3779B97F4A7C15ULL;
    h = (h ^ (h >> 32) ^ bitsOf(p.y)) * 0xC2B2AE3D27D4EB4FULL;
    h = (h ^ (h >> 29) ^ bitsOf(p.z)) * 0x165667B19E3779F9ULL;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

// Linear probing stays short while the table is at most three quarters full.
bool tooFull(std::size_t positions, std::size_t slots) { return 4 * positions > 3 * slots; }

std::size_t tableSizeFor(std::size_t positions) {
    std::size_t size = 1024;
    while (tooFull(positions, size)) size *= 2;
    return size;
}

}  // namespace

PositionIndex::PositionIndex(std::size_t expectedPositions) : m_slots(tableSizeFor(expectedPositions), kEmpty) {}

std::uint32_t PositionIndex::numberOf(const glm::dvec3& position) {
    const glm::dvec3 p = withoutSignedZeros(position);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hashOf(p) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t number = m_slots[slot];
        if (number == kEmpty) {
            if (m_size >= kEmpty) throw std::length_error("more distinct positions than 32-bit numbers");
            if (m_size % kBlockSize == 0) m_blocks.emplace_back(new glm::dvec3[kBlockSize]);
            m_blocks.back()[m_size % kBlockSize] = p;
            m_slots[slot] = static_cast<std::uint32_t>(m_size);
            ++m_size;
            if (tooFull(m_size, m_slots.size())) grow();
            return static_cast<std::uint32_t>(m_size - 1);
        }
        if ((*this)[number] == p) return number;
    }
}

void PositionIndex::grow() {
    std::vector<std::uint32_t> slots(2 * m_slots.size(), kEmpty);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t number = 0; number < m_size; ++number) {
        std::size_t slot = hashOf((*this)[number]) & mask;
        while (slots[slot] != kEmpty) slot = (slot + 1) & mask;
        slots[slot] = static_cast<std::uint32_t>(number);
    }
    m_slots.swap(slots);
}

void PositionIndex::releaseLookUp() { std::vector<std::uint32_t>().swap(m_slots); }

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

    void join(std::uint32_t a, std::uint32_t b) { m_parent[find(a)] = find(b); }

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

std::int32_t cellOn(double coordinate, double size) {
    // one short of the ends, so that a neighbour's place is a number too
    constexpr double kFarthest = 2147483646.0;
    return static_cast<std::int32_t>(std::clamp(std::floor(coordinate / size), -kFarthest, kFarthest));
}

Cell cellOf(const glm::dvec3& p, double size) { return {cellOn(p.x, size), cellOn(p.y, size), cellOn(p.z, size)}; }

}  // namespace

Welding weldPositions(const PositionIndex& positions, double tolerance) {
    const std::size_t count = positions.size();
    std::vector<CelledPoint> sorted(count);
    for (std::size_t number = 0; number < count; ++number) {
        sorted[number] = {cellOf(positions[number], tolerance), static_cast<std::uint32_t>(number)};
    }
    std::sort(sorted.begin(), sorted.end(), [](const CelledPoint& a, const CelledPoint& b) { return a.cell < b.cell; });

    Welding welding;
    UnionFind groups(count);
    // the nine columns (x + dx, y + dy) around a point, each searched from z - 1 to z + 1; as the
    // sweep moves on in sorted order, each column's first cube only moves on too
    constexpr int kColumns = 9;
    std::size_t cursor[kColumns] = {};
    for (std::size_t at = 0; at < count; ++at) {
        const CelledPoint& point = sorted[at];
        const glm::dvec3& p = positions[point.number];
        for (int column = 0; column < kColumns; ++column) {
            const std::int32_t x = point.cell.x + column / 3 - 1;
            const std::int32_t y = point.cell.y + column % 3 - 1;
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
