#include "PointWelding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <tuple>

#include "FormatParts.h"

namespace {

// A cube's place on each axis. Clamped to 32 bits, which only far out puts more points into one
// cube: the cubes stay in order, so points within the tolerance still fall in the same or
// neighbouring ones.
struct Cell {
    std::int32_t x, y, z;

    bool operator<(const Cell& other) const { return std::tie(x, y, z) < std::tie(other.x, other.y, other.z); }
    bool operator<=(const Cell& other) const { return !(other < *this); }
    bool operator==(const Cell& other) const { return x == other.x && y == other.y && z == other.z; }
    bool operator!=(const Cell& other) const { return !(*this == other); }
};

struct CelledPosition {
    Cell cell;
    std::uint32_t number;
};

// The smallest cube: a tolerance below half of it is searched in cubes of this size, which holds
// the primitives' coordinates (within 1 of the origin) inside 32-bit places, where a smaller cube
// would clamp most of them into the outermost few.
constexpr double kSmallestCell = 1e-9;

// Cubes a little larger than twice the tolerance, so that rounding in the quotients cannot carry
// a position within the tolerance past the cubes searched.
constexpr double kRoundingRoom = 1.0 + 1e-9;

// How many positions the sweep may compare, for each position, before the weld takes the way
// that costs the least where positions crowd (the tolerance well above their spacing).
constexpr std::size_t kComparedPerPosition = 16;

// How far ahead of the sweep the positions it will compare are fetched: enough to cover the
// memory's wait, a few hundred nanoseconds.
constexpr std::size_t kFetchAhead = 16;

std::int32_t cellOn(double coordinate, double size) {
    // one short of the ends, so that a neighbour's place is a number too
    constexpr double kFarthest = 2147483646.0;
    const double place = std::floor(coordinate / size);
    return place == place ? static_cast<std::int32_t>(std::clamp(place, -kFarthest, kFarthest)) : 0;  // NaN: 0
}

Cell cellOf(const glm::dvec3& p, double size) { return {cellOn(p.x, size), cellOn(p.y, size), cellOn(p.z, size)}; }

// Sorts positions by cube, in place. Where the cubes' places on the three axes, counted from the
// lowest, fit one 64-bit number side by side, that number orders them as the cubes do, and a radix
// sort on it, a byte at a time from the top, moves each position a few times; the order within a
// cube is no matter (the weld's joins and moves do not depend on it).
class CellSort {
public:
    explicit CellSort(const std::vector<CelledPosition>& positions) {
        if (positions.empty()) return;
        Cell low = positions.front().cell;
        Cell high = low;
        for (const CelledPosition& position : positions) {
            low = {std::min(low.x, position.cell.x), std::min(low.y, position.cell.y),
                   std::min(low.z, position.cell.z)};
            high = {std::max(high.x, position.cell.x), std::max(high.y, position.cell.y),
                    std::max(high.z, position.cell.z)};
        }
        m_low = low;
        m_bitsY = bitsFor(low.y, high.y);
        m_bitsZ = bitsFor(low.z, high.z);
        const int bits = bitsFor(low.x, high.x) + m_bitsY + m_bitsZ;
        m_packs = bits <= 64;
        m_topShift = 64 - bits;  // the number moved up to the top bits, so that every byte is a digit
    }

    bool packs() const { return m_packs; }

    std::uint64_t keyOf(const Cell& cell) const {
        const std::uint64_t x = static_cast<std::uint32_t>(cell.x - m_low.x);
        const std::uint64_t y = static_cast<std::uint32_t>(cell.y - m_low.y);
        const std::uint64_t z = static_cast<std::uint32_t>(cell.z - m_low.z);
        const std::uint64_t packed = ((x << m_bitsY | y) << m_bitsZ) | z;
        return m_topShift == 64 ? 0 : packed << m_topShift;
    }

    // The byte of the key at shift, for every position from begin to end, sorted from that byte down.
    void sort(CelledPosition* begin, CelledPosition* end, int shift) const {
        if (end - begin <= kSmallRun) {
            std::sort(begin, end, [](const CelledPosition& a, const CelledPosition& b) { return a.cell < b.cell; });
            return;
        }
        std::size_t count[256] = {};
        for (const CelledPosition* at = begin; at != end; ++at) ++count[digitOf(*at, shift)];
        CelledPosition* bucketEnd[256];
        CelledPosition* next[256];
        CelledPosition* start = begin;
        for (int digit = 0; digit < 256; ++digit) {
            next[digit] = start;
            start += count[digit];
            bucketEnd[digit] = start;
        }
        // each position swapped into its bucket until the one at hand belongs where it is
        for (int digit = 0; digit < 256; ++digit) {
            while (next[digit] != bucketEnd[digit]) {
                CelledPosition held = *next[digit];
                int belongs = digitOf(held, shift);
                while (belongs != digit) {
                    std::swap(held, *next[belongs]++);
                    belongs = digitOf(held, shift);
                }
                *next[digit]++ = held;
            }
        }
        if (shift == 0) return;
        CelledPosition* from = begin;
        for (CelledPosition* const to : bucketEnd) {
            sort(from, to, shift - 8);
            from = to;
        }
    }

private:
    // runs this short are sorted by comparison
    static constexpr std::ptrdiff_t kSmallRun = 64;

    static int bitsFor(std::int32_t low, std::int32_t high) {
        std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
        int bits = 0;
        while (span != 0) {
            ++bits;
            span >>= 1;
        }
        return bits;
    }

    int digitOf(const CelledPosition& position, int shift) const {
        return static_cast<int>((keyOf(position.cell) >> shift) & 0xff);
    }

    Cell m_low{0, 0, 0};
    int m_bitsY = 0;
    int m_bitsZ = 0;
    int m_topShift = 64;
    bool m_packs = true;
};

void sortByCell(std::vector<CelledPosition>& positions) {
    const CellSort sorting(positions);
    if (sorting.packs()) {
        sorting.sort(positions.data(), positions.data() + positions.size(), 56);
    } else {
        std::sort(positions.begin(), positions.end(),
                  [](const CelledPosition& a, const CelledPosition& b) { return a.cell < b.cell; });
    }
}

// Groups joined pair by pair; each group's root is its smallest item, the first of it sent.
class UnionFind {
public:
    explicit UnionFind(std::vector<std::uint32_t>& parent) : m_parent(parent) {
        std::iota(m_parent.begin(), m_parent.end(), 0u);
    }

    std::uint32_t find(std::uint32_t item) {
        while (m_parent[item] != item) {
            m_parent[item] = m_parent[m_parent[item]];
            item = m_parent[item];
        }
        return item;
    }

    void join(std::uint32_t a, std::uint32_t b) {
        const std::uint32_t rootA = find(a);
        const std::uint32_t rootB = find(b);
        if (rootA < rootB) {
            m_parent[rootB] = rootA;
        } else {
            m_parent[rootA] = rootB;
        }
    }

    // Every item's parent made its root.
    void flatten() {
        for (std::uint32_t item = 0; item < m_parent.size(); ++item) m_parent[item] = find(item);
    }

private:
    std::vector<std::uint32_t>& m_parent;
};

// The positions filed by the cube they fall in, the cube's side twice the tolerance (a little
// more): sorted by cube. A position within the tolerance of p lies in one of the 27 cubes around
// p's own, and in one of the eight around the corner of p's cube that p is nearest.
class CubeFile {
public:
    CubeFile(const DistinctIndex<glm::dvec3>& positions, double tolerance)
        : m_positions(positions),
          m_tolerance(tolerance),
          m_size(std::max(2.0 * tolerance * kRoundingRoom, kSmallestCell)),
          m_sorted(positions.size()),
          m_recent(std::size_t{1} << kRecentBits, Recent{kNoCell, kNoRun}) {
        for (std::size_t number = 0; number < m_sorted.size(); ++number) {
            m_sorted[number] = {cellOf(positions[number], m_size), static_cast<std::uint32_t>(number)};
        }
        sortByCell(m_sorted);
    }

    // Joins every two positions within the tolerance, sweeping through them in sorted order: each
    // is compared with those after it in the 27 cubes around its own, one cursor for each of the
    // nine columns of cubes around it, so the sweep costs one pass and reads the positions nearly
    // in order. False, with the groups unfinished, once it has compared more than `budget` pairs.
    bool joinNeighbours(UnionFind& groups, std::size_t budget) const {
        const std::size_t count = m_sorted.size();
        std::size_t compared = 0;
        // the nine columns (x + dx, y + dy) around a position, each searched from z - 1 to z + 1;
        // as the sweep moves on in sorted order, each column's first cube only moves on too
        constexpr int kColumns = 9;
        std::size_t cursor[kColumns] = {};
        for (std::size_t at = 0; at < count; ++at) {
            // the positions are read in the cubes' order, not their own: fetched a few ahead
            if (at + kFetchAhead < count) __builtin_prefetch(&m_positions[m_sorted[at + kFetchAhead].number]);
            const CelledPosition& here = m_sorted[at];
            const glm::dvec3* p = nullptr;  // read once a position lies near enough to be compared
            for (int column = 0; column < kColumns; ++column) {
                // the step first: a place one short of the end has room for +1, not for +2 - 1
                const std::int32_t x = here.cell.x + (column / 3 - 1);
                const std::int32_t y = here.cell.y + (column % 3 - 1);
                const Cell first{x, y, here.cell.z - 1};
                const Cell last{x, y, here.cell.z + 1};
                std::size_t& from = cursor[column];
                while (from < count && m_sorted[from].cell < first) ++from;
                for (std::size_t other = std::max(from, at + 1); other < count && m_sorted[other].cell <= last;
                     ++other) {
                    if (++compared > budget) return false;
                    if (p == nullptr) p = &m_positions[here.number];
                    const std::uint32_t number = m_sorted[other].number;
                    if (glm::distance(*p, m_positions[number]) <= m_tolerance) groups.join(here.number, number);
                }
            }
        }
        return true;
    }

    // Keeps only the positions filed(number) is true for, and makes the table that finds each
    // cube's run of them: open addressing over the cubes that hold any; the cubes looked up last
    // are kept as well, by their hash, since the next position looked round is mostly near the last.
    template <typename Filed>
    void keepOnly(Filed filed) {
        m_sorted.erase(std::remove_if(m_sorted.begin(), m_sorted.end(),
                                      [&](const CelledPosition& position) { return !filed(position.number); }),
                       m_sorted.end());
        for (std::size_t at = 0; at < m_sorted.size(); ++at) {
            if (at == 0 || m_sorted[at].cell != m_sorted[at - 1].cell) {
                m_runStarts.push_back(static_cast<std::uint32_t>(at));
            }
        }
        m_runStarts.push_back(static_cast<std::uint32_t>(m_sorted.size()));  // the last run's end
        std::size_t slots = 16;
        while (slots < 2 * m_runStarts.size()) slots *= 2;
        m_slots.assign(slots, kNoRun);
        for (std::uint32_t run = 0; run + 1 < m_runStarts.size(); ++run) {
            std::size_t slot = hashOf(cellOfRun(run)) & (slots - 1);
            while (m_slots[slot] != kNoRun) slot = (slot + 1) & (slots - 1);
            m_slots[slot] = run;
        }
    }

    // After keepOnly: visit(number) for every position kept in the eight cubes that hold whatever
    // lies within the tolerance of p.
    template <typename Visit>
    void around(const glm::dvec3& p, Visit visit) {
        // the half of its cube each coordinate lies in: the neighbour on that side
        const Cell halves = cellOf(2.0 * p, m_size);
        const Cell centre = cellOf(p, m_size);
        const Cell toward{halves.x - 2 * centre.x == 0 ? -1 : 1, halves.y - 2 * centre.y == 0 ? -1 : 1,
                          halves.z - 2 * centre.z == 0 ? -1 : 1};
        for (int corner = 0; corner < 8; ++corner) {
            const Cell cell{centre.x + ((corner & 1) != 0 ? toward.x : 0),
                            centre.y + ((corner & 2) != 0 ? toward.y : 0),
                            centre.z + ((corner & 4) != 0 ? toward.z : 0)};
            const std::uint32_t run = runOf(cell);
            if (run == kNoRun) continue;
            for (std::uint32_t at = m_runStarts[run]; at < m_runStarts[run + 1]; ++at) visit(m_sorted[at].number);
        }
    }

private:
    static constexpr std::uint32_t kNoRun = 0xffffffffu;
    static constexpr Cell kNoCell{INT32_MIN, INT32_MIN, INT32_MIN};  // no place is clamped to it
    static constexpr int kRecentBits = 12;

    struct Recent {
        Cell cell;
        std::uint32_t run;
    };

    const Cell& cellOfRun(std::uint32_t run) const { return m_sorted[m_runStarts[run]].cell; }

    static std::uint64_t hashOf(const Cell& cell) {
        std::uint64_t h = static_cast<std::uint32_t>(cell.x) * 0x9E3779B97F4A7C15ULL;
        h = (h ^ (h >> 29) ^ static_cast<std::uint32_t>(cell.y)) * 0xC2B2AE3D27D4EB4FULL;
        h = (h ^ (h >> 32) ^ static_cast<std::uint32_t>(cell.z)) * 0x165667B19E3779F9ULL;
        return h ^ (h >> 31);
    }

    std::uint32_t runOf(const Cell& cell) {
        const std::uint64_t hash = hashOf(cell);
        Recent& recent = m_recent[hash >> (64 - kRecentBits)];
        if (recent.cell == cell) return recent.run;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t run = m_slots[slot];
            if (run == kNoRun || cellOfRun(run) == cell) {
                recent = {cell, run};
                return run;
            }
        }
    }

    const DistinctIndex<glm::dvec3>& m_positions;
    double m_tolerance;
    double m_size;
    std::vector<CelledPosition> m_sorted;    // the positions, sorted by cube
    std::vector<std::uint32_t> m_runStarts;  // where each cube's run begins in m_sorted, and the end
    std::vector<std::uint32_t> m_slots;      // run number, or kNoRun
    std::vector<Recent> m_recent;            // a cube looked up lately, and its run or kNoRun
};

constexpr std::uint32_t kNotJoined = 0xffffffffu;

// Where positions lie apart, those within the tolerance of one another form small groups that
// lie within it of their first sent: such a group is what the weld makes of it, and is settled at
// once. The sweep joins every two positions within the tolerance into groups, each rooted at its
// first; a group some member of which lies farther than the tolerance from its first (a chain) is
// left for the weld, its members not joined. False where positions crowd so that the sweep would
// compare many pairs: then none is settled.
bool settleLoneGroups(const DistinctIndex<glm::dvec3>& positions, double tolerance, const CubeFile& cubes,
                      Welding& welding) {
    std::vector<std::uint32_t>& first = welding.pointOf;
    UnionFind groups(first);
    if (!cubes.joinNeighbours(groups, kComparedPerPosition * positions.size())) return false;
    groups.flatten();
    std::vector<bool> farReaching(positions.size(), false);  // by a group's first
    for (std::uint32_t number = 0; number < positions.size(); ++number) {
        if (!(glm::distance(positions[number], positions[first[number]]) <= tolerance))
            farReaching[first[number]] = true;
    }
    for (std::uint32_t number = 0; number < positions.size(); ++number) {
        if (farReaching[first[number]]) {
            first[number] = kNotJoined;
        } else {
            welding.largestMove = std::max(welding.largestMove,
                                           glm::distance(positions[number], positions[first[number]]));
        }
    }
    return true;
}

}  // namespace

Welding weldPositions(const DistinctIndex<glm::dvec3>& positions, double tolerance) {
    Welding welding;
    welding.pointOf.resize(positions.size());
    if (!(tolerance > 0.0)) {
        // positions within 0 of each other are equal, and equal positions are one number already
        std::iota(welding.pointOf.begin(), welding.pointOf.end(), 0u);
        return welding;
    }
    CubeFile cubes(positions, tolerance);
    if (!settleLoneGroups(positions, tolerance, cubes, welding)) {
        std::fill(welding.pointOf.begin(), welding.pointOf.end(), kNotJoined);
    }
    cubes.keepOnly([&](std::uint32_t number) { return welding.pointOf[number] == kNotJoined; });
    // The weld itself: a position not joined yet stays where it is and takes in every position not
    // joined yet within the tolerance of it. Two kept positions lie farther apart than the
    // tolerance, so a cube of twice its size holds a few dozen at most, and each cube is looked
    // through by those around it only: the cost stays a pass over the positions.
    for (std::uint32_t kept = 0; kept < positions.size(); ++kept) {
        if (welding.pointOf[kept] != kNotJoined) continue;
        welding.pointOf[kept] = kept;
        const glm::dvec3& p = positions[kept];
        cubes.around(p, [&](std::uint32_t other) {
            if (welding.pointOf[other] != kNotJoined) return;
            const double move = glm::distance(p, positions[other]);
            if (!(move <= tolerance)) return;  // a NaN joins nothing
            welding.pointOf[other] = kept;
            welding.largestMove = std::max(welding.largestMove, move);
        });
    }
    return welding;
}

namespace {

// The numbers of three significant digits, in order: the k-th is (100 + k mod 900) 10^(k div 900 - 2),
// read from its text as a tolerance typed so would be.
double threeDigits(long long k) {
    const long long decade = k >= 0 ? k / 900 : -((-k + 899) / 900);
    char text[48];
    std::snprintf(text, sizeof text, "%llde%lld", 100 + (k - 900 * decade), decade - 2);
    return std::strtod(text, nullptr);
}

// The place of the largest of them below a positive value.
long long threeDigitsBelow(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2e", value);  // d.dde+x, rounded: at most one place above
    const long long mantissa = 100 * (text[0] - '0') + 10 * (text[2] - '0') + (text[3] - '0');
    long long k = 900 * std::atoll(text + 5) + (mantissa - 100);
    while (threeDigits(k) >= value) --k;
    return k;
}

}  // namespace

bool keepsAny(const std::vector<std::uint32_t>& corners, const Welding& welding) {
    std::uint32_t point[3];
    for (std::size_t first = 0; first + 3 <= corners.size(); first += 3) {
        if (weldedCorners(&corners[first], welding, point)) return true;
    }
    return false;
}

std::string weldLeftNothing(const DistinctIndex<glm::dvec3>& positions, const std::vector<std::uint32_t>& corners,
                            double tolerance) {
    const std::size_t triangles = corners.size() / 3;
    const std::string left = "--weld " + shortText(tolerance) + " leaves no triangle: " +
                             (triangles == 1 ? "the one drawn has"
                                             : "each of the " + std::to_string(triangles) + " drawn has") +
                             " two corners ";
    double kept = 0.0;  // the longest of the triangles' shortest edges
    for (std::size_t first = 0; first + 3 <= corners.size(); first += 3) {
        const glm::dvec3& a = positions[corners[first]];
        const glm::dvec3& b = positions[corners[first + 1]];
        const glm::dvec3& c = positions[corners[first + 2]];
        kept = std::max(kept, std::min({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)}));
    }
    if (!(kept > 0.0)) return left + "at one place, which no TOL keeps apart";
    long long low = threeDigitsBelow(kept / 2.0);      // keeps some
    long long high = threeDigitsBelow(tolerance) + 1;  // at or above the tolerance
    while (high - low > 1) {
        const long long middle = low + (high - low) / 2;
        (keepsAny(corners, weldPositions(positions, threeDigits(middle))) ? low : high) = middle;
    }
    return left + "joined into one point; the largest TOL that keeps some is " + shortText(threeDigits(low));
}
