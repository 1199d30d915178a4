#pragma once
// The lines drawn under the depth test since the depth buffer was last cleared, as far as the
// back end needs them to leave out a line that would change no pixel. A line drawn again from the
// same ends under the same modelview and projection comes out as the same fragments at the same
// depths, and each of them fails the depth test (GL_LESS) against the depth the first one left or
// a nearer one. Frames send many such lines: a normal line for each triangle at a point several
// triangles share, each inner edge of the wireframe once for each of its two triangles, and the
// outlines of the back faces in the filled pass once the wireframe pass has outlined them.
//
// An unlit line of one colour is also a repeat of one of that colour drawn the other way round,
// or from ends a few units in the last place away, as the primitives send a point that two cells
// reach by different sums: SwiftShader draws a line the same either way, and ends that close (a
// few thousandths of a pixel) cover the same pixels but for a rare one on a pixel's boundary, or
// at a depth that rounds the other way, in the same colour.
//
// Two records, each cheap to keep in step with the frame: the lines drawn lately, in a table
// where a line takes the place of the one it meets (a line pushed out is only drawn again when
// it comes again), and the blocks of triangles outlined whole, with their vertices' positions.
// Nothing is kept past a clear of the depth buffer (each frame starts with one), and nothing is
// allocated: both are fixed arrays, and what does not fit is drawn without being noted.
#include <cstdint>

#include <glm/glm.hpp>

#include "WebGl2Drawer.h"

class DrawnLines {
public:
    static constexpr int kNoTransform = -1;

    // The depth buffer was cleared, or the viewport changed: every line may show again.
    void forget();

    // The number of the transform a block is drawn under, the same for equal matrices, or
    // kNoTransform once kTransforms different ones have been seen since forget().
    int transformOf(const glm::mat4& modelview, const glm::mat4& projection);

    // true when the line from a to b was drawn lately under that transform (an unlit one of one
    // colour: that line or one as good, see above); otherwise notes it as drawn now and returns
    // false. A line with a w other than 1 is never noted.
    bool drawnBefore(int transform, const ShadedVertex& a, const ShadedVertex& b, bool lit);

    // true when a block of triangles with these vertices' positions was outlined whole under that
    // transform: every edge of this one is drawn already (or, where the outlines were unlit and of
    // one colour, a line as good in that colour, see above).
    bool outlinedBefore(int transform, const ShadedVertex* vertices, int count) const;
    // Every triangle of this block has just been outlined, all three edges.
    void noteOutlined(int transform, const ShadedVertex* vertices, int count);

private:
    static constexpr int kTransforms = 64;
    static constexpr int kSlotBits = 14;  // a few rows of triangles at the most counts
    static constexpr std::uint32_t kSlots = 1u << kSlotBits;
    static constexpr int kBlocks = 256;
    static constexpr int kOutlinedVertices = 1 << 17;  // the wireframe of the cube at 60 x 60

    struct Slot {
        std::uint32_t generation;  // the slot holds a line of this generation; 0 never
        std::uint32_t kind;        // the transform's number, twice, and 1 for an unlit line of one colour
        std::uint32_t key[10];     // x, y and z of both ends as bits, and the colour of a line of one colour
    };

    struct Block {
        int transform;
        int count;
        int first;  // its first position in outlinedPositions
    };

    std::uint32_t generation = 1;
    int transformCount = 0;
    glm::mat4 transforms[kTransforms][2];
    Slot slots[kSlots] = {};
    int blockCount = 0;
    int outlinedCount = 0;
    Block blocks[kBlocks];
    float outlinedPositions[kOutlinedVertices][4];
};
