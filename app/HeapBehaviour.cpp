#include "HeapBehaviour.h"

#include <malloc.h>

namespace {

constexpr int kMiB = 1024 * 1024;

// Measured with strace over frames of every primitive at 60 x 60 with every pass on, in canvases
// of 640 x 580 and 1440 x 1180: the heap's top rises by up to 4 MiB within a frame (llvmpipe's
// scene and vertex buffers, in steps of 192 KiB) and a 520 KiB block is mapped and unmapped
// once or twice. When llvmpipe rasterizes on the calling thread (LP_NUM_THREADS=0, or a machine
// it gives no threads), the largest frame the panel allows, the cube at 60 x 60 with every pass,
// raises it by some 40 MiB. glibc's defaults (trim at 128 KiB, a mapping threshold that slides
// only with what was freed) give it all back at every frame's end: some 25 system calls a
// frame, and the pages faulted in again (10,000 faults a frame for that cube).

// Blocks below this come from the heap and are reused, never mapped for one frame: glibc's
// largest, which also stops the threshold from sliding.
constexpr int kMmapThreshold = 32 * kMiB;
// Free memory the heap keeps at its top: the largest frame's passing buffers, with room.
constexpr int kTrimThreshold = 64 * kMiB;
// The heap grows by one frame's passing buffers at once.
constexpr int kTopPad = 4 * kMiB;

}  // namespace

void chooseHeapBehaviour() {
    // mallopt returns 0 for a value it refuses; the defaults then stay, which is no fault
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_TOP_PAD, kTopPad);
}
