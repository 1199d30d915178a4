// The heap behaviour the viewer chooses at start: a frame's passing buffers stay in the heap.
// Runs in a process of its own, since the choice holds for the whole process.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <vector>

#include "HeapBehaviour.h"

namespace {
constexpr std::size_t kKiB = 1024;
}  // namespace

TEST(HeapBehaviour, AFramesPassingBuffersStayInTheHeap) {
    chooseHeapBehaviour();
    // as in a 60 x 60 frame: a 520 KiB block and 4 MiB more in 192 KiB steps, then all freed
    const struct mallinfo2 before = mallinfo2();
    std::vector<void*> blocks;
    blocks.reserve(32);
    blocks.push_back(std::malloc(520 * kKiB));
    for (int i = 0; i < 21; ++i) blocks.push_back(std::malloc(192 * kKiB));
    const struct mallinfo2 during = mallinfo2();
    for (void* block : blocks) std::free(block);
    const struct mallinfo2 after = mallinfo2();

    EXPECT_EQ(during.hblks, before.hblks) << "a block was mapped for itself instead of taken from the heap";
    EXPECT_GE(during.arena, before.arena + 4 * 1024 * kKiB);
    // glibc's defaults would trim the heap back at the first free above 128 KiB
    EXPECT_EQ(after.arena, during.arena) << "the heap was trimmed when the frame's buffers were freed";
    // the next frame takes the same memory again, without growing the heap
    blocks.clear();
    for (int i = 0; i < 21; ++i) blocks.push_back(std::malloc(192 * kKiB));
    EXPECT_EQ(mallinfo2().arena, during.arena);
    for (void* block : blocks) std::free(block);

    // the cube at 60 x 60, every pass, rasterized on the calling thread: some 40 MiB more
    blocks.clear();
    for (int i = 0; i < 40; ++i) blocks.push_back(std::malloc(1024 * kKiB));
    const struct mallinfo2 largest = mallinfo2();
    for (void* block : blocks) std::free(block);
    EXPECT_EQ(largest.hblks, before.hblks);
    EXPECT_EQ(mallinfo2().arena, largest.arena) << "the heap was trimmed after the largest frame";
}
