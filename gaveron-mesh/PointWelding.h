#pragma once
// Which positions of a mesh are one point: the distinct positions, numbered (PositionIndex), then
// those that lie within a tolerance of each other joined (weldPositions); for the statistics.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

// The distinct positions of a mesh, each numbered in the order it is first met. Positions are
// the same when their coordinates are equal as numbers, so -0 and +0 are one. Kept in blocks,
// so growing never copies what is stored; the look-up table is open addressing over 32-bit
// numbers.

class PositionIndex {
public:
    // expectedPositions sizes the table; it grows past that when needed.
    explicit PositionIndex(std::size_t expectedPositions);

    // The number of position p, which is added when new.
    std::uint32_t numberOf(const glm::dvec3& p);

    std::size_t size() const { return m_size; }
    const glm::dvec3& operator[](std::size_t number) const {
        return m_blocks[number >> kBlockBits][number & (kBlockSize - 1)];
    }

    // Drops the look-up table, keeping the positions.
    void releaseLookUp();

private:
    static constexpr int kBlockBits = 16;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;
    static constexpr std::uint32_t kEmpty = 0xffffffffu;

    void grow();

    std::vector<std::unique_ptr<glm::dvec3[]>> m_blocks;
    std::size_t m_size = 0;
    std::vector<std::uint32_t> m_slots;  // position number, or kEmpty
};

// Welds points that should coincide: every two points within the tolerance of each other are
// joined, and so, transitively, are chains of them. Points are sorted by the cube of the
// tolerance's size they fall in, and each point is compared with those of the 27 cubes around
// it only; a sweep through the sorted points keeps one cursor for each of the nine columns of
// cubes around the point's own, so the search costs a sort and one pass.

struct Welding {
    std::vector<std::uint32_t> pointOf;  // for each position number, the number of its welded point
    double largestGap = 0.0;             // largest distance between two positions joined
};

Welding weldPositions(const PositionIndex& positions, double tolerance);
