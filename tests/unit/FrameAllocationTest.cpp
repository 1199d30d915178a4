// No heap allocation while a frame is drawn: malloc and its relatives are counted around draw().
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>

#include "AllocationCounter.h"
#include "GlRecorder.h"
#include "MyGLCanvas.h"

namespace {

std::size_t allocationsDuring(MyGLCanvas& canvas) {
    const std::size_t before = heapAllocationCount();
    canvas.draw();
    return heapAllocationCount() - before;
}

}  // namespace

TEST(FrameAllocation, NoFrameAllocatesWithEveryPassOn) {
    std::printf("warming up standard output\n");  // its buffer is allocated on first use
    MyGLCanvas canvas(10, 10, 640, 580, nullptr);
    canvas.wireframeOn = 1;
    canvas.normalsOn = 1;
    canvas.fillOn = 1;
    const glrecorder::RecordingScope recording(glrecorder::Mode::Discard);
    struct Case {
        OBJ_TYPE type;
        int segments;
    };
    const Case cases[] = {{SHAPE_CUBE, 10},   {SHAPE_CYLINDER, 10}, {SHAPE_CONE, 10},     {SHAPE_SPHERE, 10},
                          {SHAPE_TORUS, 10},  {SHAPE_CUBE, 60},     {SHAPE_CYLINDER, 60}, {SHAPE_CONE, 60},
                          {SHAPE_SPHERE, 60}, {SHAPE_TORUS, 60}};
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
    EXPECT_GT(recording.callCount(), 0u);
}

TEST(FrameAllocation, CounterSeesAnAllocation) {
    const std::size_t before = heapAllocationCount();
    int* volatile kept = new int(1);  // volatile: the pair may not be elided
    const std::size_t after = heapAllocationCount();
    delete kept;
    EXPECT_GT(after, before);
}
