// No heap allocation while a frame is drawn: malloc and its relatives are counted around draw().
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>

#include "GlRecorder.h"
#include "MyGLCanvas.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

static std::size_t allocations = 0;

void* malloc(std::size_t size) {
    ++allocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    ++allocations;
    return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    ++allocations;
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    ++allocations;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    ++allocations;
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : 12;
}
}

namespace {

std::size_t allocationsDuring(MyGLCanvas& canvas) {
    const std::size_t before = allocations;
    canvas.draw();
    return allocations - before;
}

}  // namespace

TEST(FrameAllocation, NoFrameAllocatesWithEveryPassOn) {
    std::printf("warming up standard output\n");  // its buffer is allocated on first use
    MyGLCanvas canvas(10, 10, 640, 580, nullptr);
    canvas.wireframeOn = 1;
    canvas.normalsOn = 1;
    canvas.fillOn = 1;
    glrecorder::setMode(glrecorder::Mode::Discard);
    struct Case {
        OBJ_TYPE type;
        int segments;
    };
    const Case cases[] = {{SHAPE_CUBE, 10},     {SHAPE_CYLINDER, 10}, {SHAPE_CONE, 10}, {SHAPE_SPHERE, 10},
                          {SHAPE_TORUS, 10},    {SHAPE_CUBE, 60},     {SHAPE_CYLINDER, 60},
                          {SHAPE_CONE, 60},     {SHAPE_SPHERE, 60},   {SHAPE_TORUS, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.type << " at " << c.segments);
        canvas.setShape(c.type);
        canvas.segmentsX = canvas.segmentsY = c.segments;
        canvas.setSegments();
        canvas.valid(0);
        EXPECT_EQ(allocationsDuring(canvas), 0u) << "the frame that sets up the context";
        canvas.valid(1);
        canvas.smoothOn = !canvas.smoothOn;
        EXPECT_EQ(allocationsDuring(canvas), 0u) << "an ordinary frame";
    }
    EXPECT_GT(glrecorder::callCount(), 0u);
    glrecorder::setMode(glrecorder::Mode::Record);
}

TEST(FrameAllocation, CounterSeesAnAllocation) {
    const std::size_t before = allocations;
    int* volatile kept = new int(1);  // volatile: the pair may not be elided
    const std::size_t after = allocations;
    delete kept;
    EXPECT_GT(after, before);
}
