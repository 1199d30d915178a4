// No heap allocation while a frame is drawn, nor while the call interpreter reads a pass as it
// goes: malloc and its relatives are counted around draw() and around the pass.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <functional>

#include "AllocationCounter.h"
#include "CallInterpreter.h"
#include "GlRecorder.h"
#include "MyGLCanvas.h"
#include "PrimitiveCatalog.h"

namespace {

// heapAllocationCount() is a running total, so the result is the difference of two reads with
// nothing but draw() between them. What the canvas or a case's setup allocated earlier cancels
// out.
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
    // Discard mode counts the calls without keeping them. In Record mode the growing list of calls
    // would itself allocate and be charged to the frame.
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
        // With valid(0) the first draw() takes the branch that sets up the context, and valid(1)
        // below leaves that branch out, so both paths are measured for each shape and count.
        canvas.valid(0);
        EXPECT_EQ(allocationsDuring(canvas), 0u) << "the frame that sets up the context";
        canvas.valid(1);
        // Flipped once per case, so ordinary frames alternate between both settings over the
        // table.
        canvas.smoothOn = !canvas.smoothOn;
        EXPECT_EQ(allocationsDuring(canvas), 0u) << "an ordinary frame";
    }
    // A draw() that sent nothing would allocate nothing either, so this keeps the zeros above from
    // passing emptily.
    EXPECT_GT(recording.callCount(), 0u);
}

TEST(FrameAllocation, TheInterpreterReadsEveryPassAsItGoesWithoutAllocating) {
    // The sink stores no vertices, so whatever is counted comes from the drawing or its
    // interpretation.
    struct Counter final : glrecorder::GeometrySink {
        std::size_t primitives = 0;
        void triangle(const glrecorder::SentVertex& /*a*/, const glrecorder::SentVertex& /*b*/,
                      const glrecorder::SentVertex& /*c*/) override {
            ++primitives;
        }
        void line(const glrecorder::SentVertex& /*from*/, const glrecorder::SentVertex& /*to*/) override {
            ++primitives;
        }
    };
    PrimitiveSet shapes;
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        for (const bool normals : {false, true}) {
            SCOPED_TRACE(testing::Message() << kind.name << (normals ? " normals" : " draw"));
            Shape& shape = shapes.of(kind.type);
            shape.setSegments(60, 60);
            // Wrapped before the first read of the count, because building a std::function may
            // allocate.
            const std::function<void()> pass = [&] { normals ? shape.drawNormal() : shape.draw(); };
            Counter counter;
            const std::size_t before = heapAllocationCount();
            glrecorder::interpretDrawing(pass, counter);
            EXPECT_EQ(heapAllocationCount() - before, 0u);
            EXPECT_GT(counter.primitives, 0u);
        }
    }
}

// The control for the zeros expected above: they mean something only if a plain new moves the
// count.
TEST(FrameAllocation, CounterSeesAnAllocation) {
    const std::size_t before = heapAllocationCount();
    int* volatile kept = new int(1);  // volatile: the pair may not be elided
    const std::size_t after = heapAllocationCount();
    delete kept;
    EXPECT_GT(after, before);
}
