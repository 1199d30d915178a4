/*
 * Numbers distinct positions through a hash table whose slots hold only numbers, while the
 * coordinates sit in fixed-size blocks. A lookup hashes the position, probes onward from its slot
 * and compares against the block it names. Adding may double the table, which re-places the
 * numbers and moves no position.
 */
#include "PositionIndex.h"

#include <cstring>
#include <stdexcept>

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

// The size stays a power of two, because numberOf() and grow() use size - 1 as a bit mask. 768
// positions fit in 1024 slots (3072 is not above 3072); 769 need 2048.
std::size_t tableSizeFor(std::size_t positions) {
    std::size_t size = 1024;
    while (tooFull(positions, size)) size *= 2;
    return size;
}

}  // namespace

PositionIndex::PositionIndex(std::size_t expectedPositions) : m_slots(tableSizeFor(expectedPositions), kEmpty) {}

// Needs the look-up table, so it must not be called after releaseLookUp().
std::uint32_t PositionIndex::numberOf(const glm::dvec3& position) {
    const glm::dvec3 p = withoutSignedZeros(position);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hashOf(p) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t number = m_slots[slot];
        if (number == kEmpty) {
            // kEmpty marks a free slot, so it cannot be a position's number.
            if (m_size >= kEmpty) throw std::length_error("more distinct positions than 32-bit numbers");
            if (m_size % kBlockSize == 0) m_blocks.emplace_back(new glm::dvec3[kBlockSize]);
            m_blocks.back()[m_size % kBlockSize] = p;
            m_slots[slot] = static_cast<std::uint32_t>(m_size);
            ++m_size;
            // Growing here keeps a free slot in the table, without which the probe for a new
            // position would never end.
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
