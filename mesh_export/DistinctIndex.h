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

#include "LargeArray.h"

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
// copies what is stored. The look-up table is open addressing over 64-bit slots, each a value's
// number and the top 32 bits of its hash: the slot a value's probe starts at is its hash's top
// bits, so a slot of another value is passed over without reading the value, and growing walks
// the table in order. The value's bits are hashed three 64-bit words at a time. A mesh's corners
// come back to a value soon (the cells around a grid point are sent one after the other, and the
// next row's a row later), so the values looked up last are kept as well, a few thousand by their
// hash, where finding one costs no read of the large tables.
//
// A mesh has millions of values, and a look-up in a table of hundreds of megabytes waits on the
// memory: append() takes the values a batch at a time, fetching the slot of each as it comes, and
// numbers the batch once it is full, when the slots are at hand. The numbers are the same as
// numberOf gives, one after the other.
template <typename Value>
class DistinctIndex {
    static_assert(sizeof(Value) == 24, "hashed as three 64-bit words");

public:
    // expectedValues sizes the table; it grows past that when needed.
    DistinctIndex(std::size_t expectedValues, Sameness sameness)
        : m_sameness(sameness),
          m_slotBits(tableBitsFor(expectedValues)),
          m_slots(std::size_t{1} << m_slotBits, kEmptySlot),
          m_recent(std::size_t{1} << kRecentBits) {}

    // The number of value, which is added when new.
    std::uint32_t numberOf(const Value& value) {
        const Words key = keyOf(value);
        return numberOf(value, key, hashOf(key));
    }

    // Appends the number of value to numbers, once the batch it joins is numbered; flush() numbers
    // what is left. The same numbers vector every time, until flush().
    void append(const Value& value, std::vector<std::uint32_t>& numbers) {
        Pending& pending = m_pending[m_pendingCount++];
        pending.value = value;
        pending.key = keyOf(value);
        pending.hash = hashOf(pending.key);
        const Recent& recent = m_recent[recentOf(pending.hash)];
        pending.number = equal(recent.key, pending.key) ? recent.number : kEmpty;
        if (pending.number == kEmpty) __builtin_prefetch(&m_slots[homeOf(pending.hash)]);
        if (m_pendingCount == kBatch) flush(numbers);
    }

    void flush(std::vector<std::uint32_t>& numbers) {
        for (std::size_t n = 0; n < m_pendingCount; ++n) {
            const Pending& pending = m_pending[n];
            numbers.push_back(pending.number != kEmpty ? pending.number
                                                       : numberOf(pending.value, pending.key, pending.hash));
        }
        m_pendingCount = 0;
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
        m_slots = LargeArray<std::uint64_t>();
        std::vector<Recent>().swap(m_recent);
    }

private:
    // 6 MiB of values of 24 bytes, three large pages; 1.5 MiB where there are none (the page's
    // memory, which a block takes whole)
    static constexpr int kBlockBits = kLargePagesOffered ? 18 : 16;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;
    // The first blocks in small pages, so that a small mesh takes no more memory than its values.
    static constexpr std::size_t kSmallPageBlocks = 2;
    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    static constexpr std::uint64_t kEmptySlot = ~std::uint64_t{0};
    static constexpr int kRecentBits = 13;
    // The values held before a batch is numbered: enough to cover the memory's wait, few enough
    // that the slots fetched first are still at hand.
    static constexpr std::size_t kBatch = 32;
    // The hash's top bits choose the slot, and are kept in it: at most 32 of them.
    static constexpr int kMostSlotBits = 32;

    // A value's bits, without signed zeros when sameness is Numbers: what is hashed and compared.
    using Words = std::array<std::uint64_t, 3>;

    struct Recent {
        Words key{};
        std::uint32_t number = kEmpty;
    };

    struct Pending {
        Value value;
        Words key;
        std::uint64_t hash;
        std::uint32_t number;  // kEmpty until numbered
    };

    // Linear probing stays short while the table is at most three quarters full.
    static bool tooFull(std::size_t values, std::size_t slots) { return 4 * values > 3 * slots; }

    static int tableBitsFor(std::size_t values) {
        int bits = 10;
        while (tooFull(values, std::size_t{1} << bits) && bits < kMostSlotBits) ++bits;
        return bits;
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

    static std::uint64_t hashOf(const Words& word) {
        std::uint64_t h = word[0] * 0x9E3779B97F4A7C15ULL;
        h = (h ^ (h >> 32) ^ word[1]) * 0xC2B2AE3D27D4EB4FULL;
        h = (h ^ (h >> 29) ^ word[2]) * 0x165667B19E3779F9ULL;
        return h ^ (h >> 32);
    }

    static std::uint32_t tagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
    static std::uint32_t numberIn(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }
    std::size_t homeOf(std::uint64_t hash) const { return homeOfTag(tagOf(hash), m_slotBits); }
    static std::size_t homeOfTag(std::uint32_t tag, int bits) { return tag >> (kMostSlotBits - bits); }
    static std::size_t recentOf(std::uint64_t hash) { return hash & ((std::size_t{1} << kRecentBits) - 1); }

    std::uint32_t numberOf(const Value& value, const Words& key, std::uint64_t hash) {
        Recent& recent = m_recent[recentOf(hash)];
        if (recent.number != kEmpty && equal(recent.key, key)) return recent.number;
        const std::uint32_t tag = tagOf(hash);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = homeOf(hash);; slot = (slot + 1) & mask) {
            const std::uint64_t held = m_slots[slot];
            if (held == kEmptySlot) {
                m_slots[slot] = std::uint64_t{tag} << 32 | m_size;
                recent = {key, added(value)};
                return recent.number;
            }
            if (tagOf(held) == tag && same(numberIn(held), key)) {
                recent = {key, numberIn(held)};
                return recent.number;
            }
        }
    }

    // Word by word, without a call: the comparison made at every corner.
    static bool equal(const Words& a, const Words& b) { return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2])) == 0; }
    bool same(std::uint32_t number, const Words& key) const { return equal(keyOf((*this)[number]), key); }

    std::uint32_t added(const Value& value) {
        if (m_size >= kEmpty) throw std::length_error("more distinct values than 32-bit numbers");
        if (m_size % kBlockSize == 0) {
            m_blocks.emplace_back(kBlockSize, m_blocks.size() < kSmallPageBlocks ? LargeArray<Value>::Pages::Small
                                                                                 : LargeArray<Value>::Pages::Large);
        }
        m_blocks.back()[m_size % kBlockSize] = value;
        ++m_size;
        if (tooFull(m_size, m_slots.size())) grow();
        return static_cast<std::uint32_t>(m_size - 1);
    }

    // Twice the slots, each value's new place found from the tag its slot keeps: a pass over the
    // table in order, which reads no value.
    void grow() {
        if (m_slotBits == kMostSlotBits) throw std::length_error("more distinct values than the table holds");
        const int bits = m_slotBits + 1;
        LargeArray<std::uint64_t> slots(std::size_t{1} << bits, kEmptySlot);
        const std::size_t mask = slots.size() - 1;
        for (const std::uint64_t held : m_slots) {
            if (held == kEmptySlot) continue;
            std::size_t slot = homeOfTag(tagOf(held), bits);
            while (slots[slot] != kEmptySlot) slot = (slot + 1) & mask;
            slots[slot] = held;
        }
        m_slots = std::move(slots);
        m_slotBits = bits;
    }

    Sameness m_sameness;
    std::vector<LargeArray<Value>> m_blocks;
    std::size_t m_size = 0;
    int m_slotBits;                     // the table has 2^m_slotBits slots
    LargeArray<std::uint64_t> m_slots;  // a value's tag and number, or kEmptySlot
    std::vector<Recent> m_recent;       // by the hash's bottom bits, as the slots go by its top ones
    Pending m_pending[kBatch];
    std::size_t m_pendingCount = 0;
};
