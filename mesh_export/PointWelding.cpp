#include "PointWelding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numeric>

#include "FormatParts.h"

namespace {

// Cubes a little larger than twice the tolerance, so that rounding in the quotients cannot carry
// a position within the tolerance past the cubes searched.
constexpr double kRoundingRoom = 1.0 + 1e-9;

// The cubes the positions are filed by, and each cube's key: its places on the three axes,
// counted from the lowest coordinate sent, packed side by side into one 64-bit number whose order
// is the cubes' order (x, then y, then z), with a place to spare below and above on each axis so
// that a neighbour's key is the key plus or minus a step. The cube's side is a little more than
// twice the tolerance, or more where the positions spread so far that their places would not fit:
// a larger cube only files more positions together, and which cube holds a position changes none
// of the weld's joins or moves.
class CubeGrid {
public:
    CubeGrid(const DistinctIndex<glm::dvec3>& positions, double tolerance) {
        glm::dvec3 low(std::numeric_limits<double>::infinity());
        glm::dvec3 high(-std::numeric_limits<double>::infinity());
        for (std::size_t number = 0; number < positions.size(); ++number) {
            for (int axis = 0; axis < 3; ++axis) {
                const double coordinate = positions[number][axis];
                if (!std::isfinite(coordinate)) continue;
                low[axis] = std::min(low[axis], coordinate);
                high[axis] = std::max(high[axis], coordinate);
            }
        }
        double widest = 0.0;
        for (int axis = 0; axis < 3; ++axis) {
            if (low[axis] > high[axis]) low[axis] = high[axis] = 0.0;  // no finite coordinate
            widest = std::max(widest, high[axis] - low[axis]);
        }
        m_origin = low;
        m_size = std::max(2.0 * tolerance * kRoundingRoom, widest / kMostPlaces);
        int bits[3];
        for (int axis = 0; axis < 3; ++axis) {
            const double last = std::floor((high[axis] - low[axis]) / m_size);  // at most kMostPlaces
            m_last[axis] = last > 0.0 ? static_cast<std::uint64_t>(std::min(last, kMostPlaces)) : 0;
            bits[axis] = bitsFor(m_last[axis] + 2);  // and a place either side
        }
        m_step[2] = std::uint64_t{1} << (64 - bits[0] - bits[1] - bits[2]);  // the key in the top bits
        m_step[1] = m_step[2] << bits[2];
        m_step[0] = m_step[1] << bits[1];
    }

    std::uint64_t keyOf(const glm::dvec3& p) const {
        return m_step[0] * (place(p.x, 0) + 1) + m_step[1] * (place(p.y, 1) + 1) + m_step[2] * (place(p.z, 2) + 1);
    }

    // The step from a cube's key to the next cube's on an axis.
    std::uint64_t step(int axis) const { return m_step[axis]; }

    // The key of a cube's neighbour, whole steps away on each axis (-1, 0 or 1).
    std::uint64_t moved(std::uint64_t key, int dx, int dy, int dz) const {
        return key + m_step[0] * static_cast<std::uint64_t>(dx) + m_step[1] * static_cast<std::uint64_t>(dy) +
               m_step[2] * static_cast<std::uint64_t>(dz);
    }

    // -1 or 1 on each axis: the side of its cube's middle a position lies on, where its nearest
    // neighbouring cube is.
    glm::ivec3 towardNearest(const glm::dvec3& p) const {
        glm::ivec3 toward;
        for (int axis = 0; axis < 3; ++axis) {
            const double scaled = (p[axis] - m_origin[axis]) / m_size;
            toward[axis] = std::floor(2.0 * scaled) - 2.0 * std::floor(scaled) == 0.0 ? -1 : 1;
        }
        return toward;
    }

private:
    // places on an axis, at most: three axes of them, and a place either side, fit 64 bits
    static constexpr double kMostPlaces = 1 << 20;

    static int bitsFor(std::uint64_t span) {
        int bits = 0;
        while (span != 0) {
            ++bits;
            span >>= 1;
        }
        return bits;
    }

    // From 0 at the lowest coordinate to m_last at the highest; a coordinate that is not a
    // finite number is put at an end (it joins nothing: its distance from any position is not a
    // number).
    std::uint64_t place(double coordinate, int axis) const {
        const double cube = std::floor((coordinate - m_origin[axis]) / m_size);
        if (!(cube > 0.0)) return 0;
        return cube < static_cast<double>(m_last[axis]) ? static_cast<std::uint64_t>(cube) : m_last[axis];
    }

    glm::dvec3 m_origin{0.0};
    double m_size = 1.0;
    std::uint64_t m_last[3] = {0, 0, 0};
    std::uint64_t m_step[3] = {0, 0, 0};
};

struct CelledPosition {
    std::uint64_t key;  // its cube's
    std::uint32_t number;
};

// Sorts positions by cube, in place: a radix sort on the cubes' keys, a byte at a time from the
// top, moves each position a few times; the order within a cube is no matter (the weld's joins
// and moves do not depend on it).
void sortByCube(CelledPosition* begin, CelledPosition* end, int shift) {
    constexpr std::ptrdiff_t kSmallRun = 64;  // runs this short are sorted by comparison
    if (end - begin <= kSmallRun) {
        std::sort(begin, end, [](const CelledPosition& a, const CelledPosition& b) { return a.key < b.key; });
        return;
    }
    const auto digitOf = [shift](const CelledPosition& position) {
        return static_cast<int>((position.key >> shift) & 0xff);
    };
    std::size_t count[256] = {};
    for (const CelledPosition* at = begin; at != end; ++at) ++count[digitOf(*at)];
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
            int belongs = digitOf(held);
            while (belongs != digit) {
                std::swap(held, *next[belongs]++);
                belongs = digitOf(held);
            }
            *next[digit]++ = held;
        }
    }
    if (shift == 0) return;
    CelledPosition* from = begin;
    for (CelledPosition* const to : bucketEnd) {
        sortByCube(from, to, shift - 8);
        from = to;
    }
}

// How many positions the sweep may compare, for each position, before the weld takes the way
// that costs the least where positions crowd (the tolerance well above their spacing).
constexpr std::size_t kComparedPerPosition = 16;

// How far ahead of the sweep the positions it will compare are fetched: enough to cover the
// memory's wait, a few hundred nanoseconds.
constexpr std::size_t kFetchAhead = 16;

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

// The positions filed by the cube they fall in, the cube's side at least twice the tolerance (a
// little more): sorted by cube. A position within the tolerance of p lies in one of the 27 cubes
// around p's own, and in one of the eight around the corner of p's cube that p is nearest.
class CubeFile {
public:
    CubeFile(const DistinctIndex<glm::dvec3>& positions, double tolerance)
        : m_positions(positions),
          m_tolerance(tolerance),
          m_grid(positions, tolerance),
          m_sorted(positions.size()),
          m_recent(std::size_t{1} << kRecentBits, Recent{kNoKey, kNoRun}) {
        for (std::size_t number = 0; number < m_sorted.size(); ++number) {
            m_sorted[number] = {m_grid.keyOf(positions[number]), static_cast<std::uint32_t>(number)};
        }
        sortByCube(m_sorted.data(), m_sorted.data() + m_sorted.size(), 56);
    }

    // Joins every two positions within the tolerance, sweeping through them in sorted order: each
    // is compared with those after it in the 27 cubes around its own. Of the nine columns of
    // cubes (x + dx, y + dy) around it, each searched from z - 1 to z + 1, those with dx = -1, or
    // dx = 0 and dy = -1, lie wholly before it in sorted order (their pairs were compared from the
    // other end), its own column's cubes after it follow it, and the four others are followed by
    // a cursor each that only moves on as the sweep does: the sweep costs one pass and reads the
    // positions nearly in order. False, with the groups unfinished, once it has compared more than
    // `budget` pairs.
    bool joinNeighbours(UnionFind& groups, std::size_t budget) const {
        const std::size_t count = m_sorted.size();
        std::size_t compared = 0;
        constexpr int kColumnsAhead = 4;
        constexpr int kColumnAhead[kColumnsAhead][2] = {{0, 1}, {1, -1}, {1, 0}, {1, 1}};  // dx, dy
        std::size_t cursor[kColumnsAhead] = {};
        const std::uint64_t acrossColumn = 2 * m_grid.step(2);  // from z - 1 to z + 1
        for (std::size_t at = 0; at < count; ++at) {
            // the positions are read in the cubes' order, not their own: fetched a few ahead
            if (at + kFetchAhead < count) __builtin_prefetch(&m_positions[m_sorted[at + kFetchAhead].number]);
            const CelledPosition& here = m_sorted[at];
            const glm::dvec3* p = nullptr;  // read once a position lies near enough to be compared
            // false once over the budget
            const auto compare = [&](std::size_t other) {
                if (++compared > budget) return false;
                if (p == nullptr) p = &m_positions[here.number];
                const std::uint32_t number = m_sorted[other].number;
                if (glm::distance(*p, m_positions[number]) <= m_tolerance) groups.join(here.number, number);
                return true;
            };
            const std::uint64_t ownColumnLast = here.key + m_grid.step(2);  // its cube, then z + 1
            for (std::size_t other = at + 1; other < count && m_sorted[other].key <= ownColumnLast; ++other) {
                if (!compare(other)) return false;
            }
            for (int column = 0; column < kColumnsAhead; ++column) {
                const std::uint64_t first = m_grid.moved(here.key, kColumnAhead[column][0], kColumnAhead[column][1],
                                                         -1);
                const std::uint64_t last = first + acrossColumn;
                std::size_t& from = cursor[column];
                while (from < count && m_sorted[from].key < first) ++from;
                for (std::size_t other = from; other < count && m_sorted[other].key <= last; ++other) {
                    if (!compare(other)) return false;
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
            if (at == 0 || m_sorted[at].key != m_sorted[at - 1].key) {
                m_runStarts.push_back(static_cast<std::uint32_t>(at));
            }
        }
        m_runStarts.push_back(static_cast<std::uint32_t>(m_sorted.size()));  // the last run's end
        std::size_t slots = 16;
        while (slots < 2 * m_runStarts.size()) slots *= 2;
        m_slots.assign(slots, kNoRun);
        for (std::uint32_t run = 0; run + 1 < m_runStarts.size(); ++run) {
            std::size_t slot = hashOf(keyOfRun(run)) & (slots - 1);
            while (m_slots[slot] != kNoRun) slot = (slot + 1) & (slots - 1);
            m_slots[slot] = run;
        }
    }

    // After keepOnly: visit(number) for every position kept in the eight cubes that hold whatever
    // lies within the tolerance of p.
    template <typename Visit>
    void around(const glm::dvec3& p, Visit visit) {
        const std::uint64_t centre = m_grid.keyOf(p);
        const glm::ivec3 toward = m_grid.towardNearest(p);
        for (int corner = 0; corner < 8; ++corner) {
            const std::uint64_t cube = m_grid.moved(centre, (corner & 1) != 0 ? toward.x : 0,
                                                    (corner & 2) != 0 ? toward.y : 0, (corner & 4) != 0 ? toward.z : 0);
            const std::uint32_t run = runOf(cube);
            if (run == kNoRun) continue;
            for (std::uint32_t at = m_runStarts[run]; at < m_runStarts[run + 1]; ++at) visit(m_sorted[at].number);
        }
    }

private:
    static constexpr std::uint32_t kNoRun = 0xffffffffu;
    static constexpr std::uint64_t kNoKey = ~std::uint64_t{0};  // a key's lowest bit is 0
    static constexpr int kRecentBits = 12;

    struct Recent {
        std::uint64_t key;
        std::uint32_t run;
    };

    std::uint64_t keyOfRun(std::uint32_t run) const { return m_sorted[m_runStarts[run]].key; }

    static std::uint64_t hashOf(std::uint64_t key) {
        std::uint64_t h = (key ^ (key >> 31)) * 0x9E3779B97F4A7C15ULL;
        h = (h ^ (h >> 29)) * 0xC2B2AE3D27D4EB4FULL;
        return h ^ (h >> 32);
    }

    std::uint32_t runOf(std::uint64_t key) {
        const std::uint64_t hash = hashOf(key);
        Recent& recent = m_recent[hash >> (64 - kRecentBits)];
        if (recent.key == key) return recent.run;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t run = m_slots[slot];
            if (run == kNoRun || keyOfRun(run) == key) {
                recent = {key, run};
                return run;
            }
        }
    }

    const DistinctIndex<glm::dvec3>& m_positions;
    double m_tolerance;
    CubeGrid m_grid;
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
