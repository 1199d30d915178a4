#pragma once
// The lines drawn under the depth test since the depth buffer was last cleared, by the exact
// values they were drawn from: their two ends as sent and the modelview and projection they were
// sent under. A line drawn again from the same values comes out as the same fragments at the same
// depths, and each of them fails the depth test (GL_LESS) against the depth the first one left or
// a nearer one: drawing it again changes no pixel, so the back end leaves it out. Frames send many
// such lines: a normal line for each triangle at a point several triangles share, and the outlines
// of back faces in the filled pass once the wireframe pass has drawn the same outlines.
//
// Nothing is kept past a clear of the depth buffer (each frame starts with one), and nothing is
// allocated: the table is a fixed array, and once it is three quarters full a new line is drawn
// without being noted.
#include <cstdint>

#include <glm/glm.hpp>

class DrawnLines {
public:
    static constexpr int kNoTransform = -1;

    // The depth buffer was cleared, or the viewport changed: every line may show again.
    void forget();

    // The number of the transform a block is drawn under, the same for equal matrices, or
    // kNoTransform once kTransforms different ones have been seen since forget().
    int transformOf(const glm::mat4& modelview, const glm::mat4& projection);

    // true when the line from a to b (homogeneous positions as sent) was drawn before under
    // that transform; otherwise notes it as drawn now and returns false. A line with a w other
    // than 1 is never noted.
    bool drawnBefore(int transform, const float* a, const float* b);

private:
    static constexpr int kTransforms = 64;
    static constexpr int kSlotBits = 18;
    static constexpr std::uint32_t kSlots = 1u << kSlotBits;
    static constexpr std::uint32_t kMostNoted = kSlots / 4 * 3;  // linear probing stays short below

    struct Slot {
        std::uint32_t generation;  // the slot holds a line of this generation; 0 never
        std::uint32_t transform;
        std::uint32_t ends[6];  // x, y and z of both ends, as bits
    };

    std::uint32_t generation = 1;
    std::uint32_t noted = 0;
    int transformCount = 0;
    glm::mat4 transforms[kTransforms][2];
    Slot slots[kSlots] = {};
};
