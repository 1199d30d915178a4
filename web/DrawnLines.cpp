#include "DrawnLines.h"

#include <cstring>

namespace {

constexpr float kOne = 1.0f;

std::uint32_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Equal as bits: -0 and 0 are two transforms, and so is a NaN and itself, which only costs a
// repeat drawn.
bool sameBits(const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void DrawnLines::forget() {
    transformCount = 0;
    noted = 0;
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

bool DrawnLines::drawnBefore(int transform, const float* a, const float* b) {
    if (transform == kNoTransform || bitsOf(a[3]) != bitsOf(kOne) || bitsOf(b[3]) != bitsOf(kOne)) return false;
    const std::uint32_t ends[6] = {bitsOf(a[0]), bitsOf(a[1]), bitsOf(a[2]), bitsOf(b[0]), bitsOf(b[1]), bitsOf(b[2])};
    std::uint64_t hash = static_cast<std::uint32_t>(transform);
    for (const std::uint32_t bits : ends) {
        hash = (hash ^ bits) * 0x9e3779b97f4a7c15u;
        hash ^= hash >> 29;
    }
    for (std::uint32_t i = static_cast<std::uint32_t>(hash >> (64 - kSlotBits));; i = (i + 1) & (kSlots - 1)) {
        Slot& slot = slots[i];
        if (slot.generation != generation) {
            if (noted == kMostNoted) return false;
            slot.generation = generation;
            slot.transform = static_cast<std::uint32_t>(transform);
            std::memcpy(slot.ends, ends, sizeof ends);
            ++noted;
            return false;
        }
        if (slot.transform == static_cast<std::uint32_t>(transform) && std::memcmp(slot.ends, ends, sizeof ends) == 0) {
            return true;
        }
    }
}
