#pragma once
// The distinct positions of a mesh, each numbered in the order it is first met. Positions are
// the same when their coordinates are equal as numbers, so -0 and +0 are one. Kept in blocks,
// so growing never copies what is stored; the look-up table is open addressing over 32-bit
// numbers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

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
