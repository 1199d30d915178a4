#include "DrawnLines.h"

#include <cstring>
#include <utility>

namespace {

constexpr float kOne = 1.0f;
// Half the last of the 16 significant bits a one-colour line's ends are compared by (the eight
// lowest of a float's 24 are dropped): a few thousandths of a pixel on the canvas at scale 2.
constexpr std::uint32_t kRoundingHalf = 1u << 7;

std::uint32_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Equal as bits, not as numbers: the same bits go through the same arithmetic to the same pixels
// (-0 and 0, told apart, only cost a repeat drawn).
bool sameBits(const float* a, const float* b, int count) {
    for (int i = 0; i < count; ++i) {
        if (bitsOf(a[i]) != bitsOf(b[i])) return false;
    }
    return true;
}

bool sameBits(const glm::mat4& a, const glm::mat4& b) { return sameBits(&a[0][0], &b[0][0], 16); }

}  // namespace

void DrawnLines::forget() {
    transformCount = 0;
    blockCount = 0;
    outlinedCount = 0;
    if (++generation == 0) {  // after 2^32 clears: the old generations' slots must not match
        std::memset(slots, 0, sizeof slots);
        generation = 1;
    }
}

int DrawnLines::transformOf(const glm::mat4& modelview, const glm::mat4& projection) {
    for (int i = 0; i < transformCount; ++i) {
        if (sameBits(transforms[i][0], modelview) && sameBits(transforms[i][1], projection)) return i;
    }
    if (transformCount == kTransforms) return kNoTransform;
    transforms[transformCount][0] = modelview;
    transforms[transformCount][1] = projection;
    return transformCount++;
}

bool DrawnLines::drawnBefore(int transform, const ShadedVertex& a, const ShadedVertex& b, bool lit) {
    const float* p = a.position;
    const float* q = b.position;
    if (transform == kNoTransform || bitsOf(p[3]) != bitsOf(kOne) || bitsOf(q[3]) != bitsOf(kOne)) return false;
    const bool oneColour = !lit && sameBits(a.colour, b.colour, 4);
    std::uint32_t key[10] = {bitsOf(p[0]), bitsOf(p[1]), bitsOf(p[2]), bitsOf(q[0]), bitsOf(q[1]), bitsOf(q[2])};
    if (oneColour) {
        // ends rounded to 16 significant bits; then the lesser end first, either way round
        for (int i = 0; i < 6; ++i) key[i] = (key[i] + kRoundingHalf) & ~(2 * kRoundingHalf - 1);
        if (std::memcmp(key, key + 3, 3 * sizeof key[0]) > 0) {
            for (int i = 0; i < 3; ++i) std::swap(key[i], key[i + 3]);
        }
        for (int i = 0; i < 4; ++i) key[6 + i] = bitsOf(a.colour[i]);
    }
    const std::uint32_t kind = 2 * static_cast<std::uint32_t>(transform) + (oneColour ? 1 : 0);
    std::uint64_t hash = kind;
    for (int i = 0; i < 10; i += 2) {
        hash = (hash ^ (std::uint64_t{key[i]} << 32 | key[i + 1])) * 0x9e3779b97f4a7c15u;
        hash ^= hash >> 32;
    }
    Slot& slot = slots[hash >> (64 - kSlotBits)];
    if (slot.generation == generation && slot.kind == kind && std::memcmp(slot.key, key, sizeof key) == 0) return true;
    slot.generation = generation;
    slot.kind = kind;
    std::memcpy(slot.key, key, sizeof key);
    return false;
}

bool DrawnLines::outlinedBefore(int transform, const ShadedVertex* vertices, int count) const {
    if (transform == kNoTransform) return false;
    for (int b = 0; b < blockCount; ++b) {
        const Block& block = blocks[b];
        if (block.transform != transform || block.count != count) continue;
        int i = 0;
        while (i < count && sameBits(outlinedPositions[block.first + i], vertices[i].position, 4)) ++i;
        if (i == count) return true;
    }
    return false;
}

void DrawnLines::noteOutlined(int transform, const ShadedVertex* vertices, int count) {
    if (transform == kNoTransform || blockCount == kBlocks || count > kOutlinedVertices - outlinedCount) return;
    blocks[blockCount++] = Block{transform, count, outlinedCount};
    for (int i = 0; i < count; ++i)
        std::memcpy(outlinedPositions[outlinedCount++], vertices[i].position, sizeof outlinedPositions[0]);
}
