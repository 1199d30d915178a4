#pragma once
// The distinct values a mesh's corners carry (positions, or a vertex's position and normal as a
// file stores them), each numbered in the order it is first met: the one table behind the
// statistics' points and the indexed and welded exports.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <glm/glm.hpp>

// When two values are one: when their bits are (an indexed export, which must write back exactly
// what was sent, -0 apart from +0), or when their coordinates are equal as numbers (a weld: -0
// and +0 are one place).
enum class Sameness { Bits, Numbers };

// A vertex as the binary formats store it: position and normal rounded to float.
struct FloatVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// -0 made +0 (adding +0 does that and leaves every other number as it is), so that values equal
// as numbers have equal bits.
inline glm::dvec3 withoutSignedZeros(const glm::dvec3& p) { return p + glm::dvec3(0.0); }
inline FloatVertex withoutSignedZeros(const FloatVertex& v) {
    return {v.position + glm::vec3(0.0f), v.normal + glm::vec3(0.0f)};
}

// Values of Value are numbered, each kept as it was first met. Kept in blocks, so growing never
// copies what is stored; the look-up table is open addressing over 32-bit numbers, hashing the
// value's bits three 64-bit words at a time. A mesh's corners come back to a value soon (the
// cells around a grid point are sent one after the other, and the next row's a row later), so
// the values looked up last are kept as well, a few thousand by their hash, where finding one
// costs no read of the large tables.
template <typename Value>
class DistinctIndex {
    static_assert(sizeof(Value) == 24, "hashed as three 64-bit words");

public:
    // expectedValues sizes the table; it grows past that when needed.
    DistinctIndex(std::size_t expectedValues, Sameness sameness)
        : m_sameness(sameness),
          m_slots(tableSizeFor(expectedValues), kEmpty),
          m_recent(std::size_t{1} << kRecentBits) {}

    // The number of value, which is added when new.
    std::uint32_t numberOf(const Value& value) {
        const Words key = keyOf(value);
        const std::size_t hash = hashOf(key);
        Recent& recent = m_recent[hash >> (8 * sizeof(std::size_t) - kRecentBits)];
        if (recent.number != kEmpty && recent.key == key) return recent.number;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t number = m_slots[slot];
            if (number == kEmpty || same(number, key)) {
                recent = {key, number == kEmpty ? added(value, slot) : number};
                return recent.number;
            }
        }
    }

    std::size_t size() const { return m_size; }
    const Value& operator[](std::size_t number) const {
        return m_blocks[number >> kBlockBits][number & (kBlockSize - 1)];
    }

    // Gives a value another, once the look-up table is dropped: the numbers stay as they were.
    void change(std::size_t number, const Value& value) {
        m_blocks[number >> kBlockBits][number & (kBlockSize - 1)] = value;
    }

    // Drops the look-up table, keeping the values.
    void releaseLookUp() {
        std::vector<std::uint32_t>().swap(m_slots);
        std::vector<Recent>().swap(m_recent);
    }

private:
    static constexpr int kBlockBits = 16;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;
    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    static constexpr int kRecentBits = 13;

    // A value's bits, without signed zeros when sameness is Numbers: what is hashed and compared.
    using Words = std::array<std::uint64_t, 3>;

    struct Recent {
        Words key{};
        std::uint32_t number = kEmpty;
    };

    // Linear probing stays short while the table is at most three quarters full.
    static bool tooFull(std::size_t values, std::size_t slots) { return 4 * values > 3 * slots; }

    static std::size_t tableSizeFor(std::size_t values) {
        std::size_t size = 1024;
        while (tooFull(values, size)) size *= 2;
        return size;
    }

    Words keyOf(const Value& value) const {
        Words words;
        if (m_sameness == Sameness::Numbers) {
            const Value plain = withoutSignedZeros(value);
            std::memcpy(words.data(), &plain, sizeof words);
        } else {
            std::memcpy(words.data(), &value, sizeof words);
        }
        return words;
    }

    static std::size_t hashOf(const Words& word) {
        std::uint64_t h = word[0] * 0x9E3779B97F4A7C15ULL;
        h = (h ^ (h >> 32) ^ word[1]) * 0xC2B2AE3D27D4EB4FULL;
        h = (h ^ (h >> 29) ^ word[2]) * 0x165667B19E3779F9ULL;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }

    bool same(std::uint32_t number, const Words& key) const { return keyOf((*this)[number]) == key; }

    std::uint32_t added(const Value& value, std::size_t slot) {
        if (m_size >= kEmpty) throw std::length_error("more distinct values than 32-bit numbers");
        if (m_size % kBlockSize == 0) m_blocks.emplace_back(new Value[kBlockSize]);
        m_blocks.back()[m_size % kBlockSize] = value;
        m_slots[slot] = static_cast<std::uint32_t>(m_size);
        ++m_size;
        if (tooFull(m_size, m_slots.size())) grow();
        return static_cast<std::uint32_t>(m_size - 1);
    }

    void grow() {
        std::vector<std::uint32_t> slots(2 * m_slots.size(), kEmpty);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t number = 0; number < m_size; ++number) {
            std::size_t slot = hashOf(keyOf((*this)[number])) & mask;
            while (slots[slot] != kEmpty) slot = (slot + 1) & mask;
            slots[slot] = static_cast<std::uint32_t>(number);
        }
        m_slots.swap(slots);
    }

    Sameness m_sameness;
    std::vector<std::unique_ptr<Value[]>> m_blocks;
    std::size_t m_size = 0;
    std::vector<std::uint32_t> m_slots;  // value number, or kEmpty
    std::vector<Recent> m_recent;        // by the hash's top bits, as the slots go by its bottom ones
};
