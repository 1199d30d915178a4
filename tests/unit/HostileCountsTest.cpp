// Segment counts no control would send, from INT_MIN to 1000 and in every pairing, including
// unequal ones. setSegments takes any int, so every primitive must still send only finite
// numbers, open and close each of its blocks exactly once with nothing but normals and vertices
// inside, and leave the matrix stack as it found it. The streams are checked as they go by, so
// even 1000 x 1000 needs no memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "CallInterpreter.h"
#include "CallText.h"
#include "PrimitiveNames.h"

using namespace testsupport;

namespace {

constexpr int kHostileCounts[] = {INT_MIN, -1000, -1, 0, 1, 2, 3, 4, 59, 60, 61, 1000};

// What a stream did, gathered call by call: every number it sends, and what the interpreter
// makes of it.
class StreamCheck final : public glrecorder::CallObserver, public glrecorder::GeometrySink {
public:
    std::size_t begins = 0;
    std::size_t ends = 0;
    long vertices = 0;
    std::string firstNonFiniteCall;
    std::string firstStrayCall;  // inside a block, other than a normal or a vertex
    std::string firstRefusedCall;
    std::string firstMatrixModeCall;  // the interpreter follows the modelview stack only

    bool blockLeftOpen() const { return interpreter.blockOpen(); }
    int stackDepth() const { return interpreter.stackDepth(); }

    void onCall(const glrecorder::Call& call) override {
        for (int i = 0; i < call.argumentCount; ++i) {
            if (!std::isfinite(call.arguments[i]) && firstNonFiniteCall.empty()) {
                firstNonFiniteCall = glrecorder::formatCall(call);
            }
        }
        if (call.function == glrecorder::GlFunction::glMatrixMode && firstMatrixModeCall.empty()) {
            firstMatrixModeCall = glrecorder::formatCall(call);
        }
        interpreter.onCall(call);
    }

    void beginBlock(GLenum /*mode*/) override { ++begins; }
    void endBlock() override { ++ends; }
    void vertex(const glrecorder::SentVertex& /*vertex*/) override { ++vertices; }
    void strayCall(const glrecorder::Call& call) override {
        if (firstStrayCall.empty()) firstStrayCall = glrecorder::formatCall(call);
    }
    void fault(glrecorder::StreamFault fault, const glrecorder::Call& call) override {
        if (firstRefusedCall.empty()) {
            firstRefusedCall = std::string(glrecorder::describe(fault)) + ": " + glrecorder::formatCall(call);
        }
    }

private:
    glrecorder::CallInterpreter interpreter{*this};
};

void checkPass(Shape& shape, bool normals, StreamCheck& check) {
    const glrecorder::RecordingScope recording(glrecorder::Mode::Discard, &check);
    normals ? shape.drawNormal() : shape.draw();
}

class HostileCounts : public testing::TestWithParam<std::tuple<OBJ_TYPE, bool>> {
protected:
    PrimitiveSet primitives;
    OBJ_TYPE type = std::get<0>(GetParam());
    bool normals = std::get<1>(GetParam());
};

}  // namespace

TEST_P(HostileCounts, StreamStaysFiniteAndWellFormed) {
    Shape& shape = primitives.of(type);
    for (int x : kHostileCounts) {
        for (int y : kHostileCounts) {
            SCOPED_TRACE("counts " + std::to_string(x) + " x " + std::to_string(y));
            shape.setSegments(x, y);
            StreamCheck check;
            checkPass(shape, normals, check);
            const SentCounts expected = expectedFor(type, x, y);

            EXPECT_EQ(check.firstNonFiniteCall, "");
            EXPECT_EQ(check.firstRefusedCall, "");  // nested blocks, a glEnd or vertex outside one, stack faults
            EXPECT_EQ(check.begins, expected.blocks);
            EXPECT_EQ(check.ends, expected.blocks);
            EXPECT_FALSE(check.blockLeftOpen());
            EXPECT_EQ(check.firstStrayCall, "");
            EXPECT_EQ(check.firstMatrixModeCall, "");
            EXPECT_EQ(check.stackDepth(), 0);
            EXPECT_EQ(std::uint64_t(check.vertices), normals ? 2 * expected.lines : 3 * expected.triangles);
            if (HasFailure()) return;  // one failing pair says enough; the rest would repeat it
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPrimitiveBothPasses, HostileCounts,
                         testing::Combine(testing::ValuesIn(everyPrimitiveType()), testing::Bool()),
                         [](const testing::TestParamInfo<HostileCounts::ParamType>& info) {
                             return nameOf(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_normals" : "_draw");
                         });
