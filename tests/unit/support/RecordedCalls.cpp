/*
 * Runs an action under the call recorder or with standard output captured, and hands back what it
 * produced for a test to compare. The comparisons report mismatches as non-fatal GoogleTest
 * failures, so the calling test carries on after one. Text from line() can be matched against
 * recorded lines because its numbers go through hex().
 */
#include "RecordedCalls.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

#include "CallText.h"

namespace testsupport {

std::vector<std::string> recordLines(const std::function<void()>& action) {
    // The scope must be constructed before the action runs, and the result is read while it still
    // exists, since it is destroyed on return.
    const glrecorder::RecordingScope recording(glrecorder::Mode::Record);
    action();
    return recording.lines();
}

std::vector<glrecorder::Call> recordCalls(const std::function<void()>& action) {
    const glrecorder::RecordingScope recording(glrecorder::Mode::Record);
    action();
    return recording.calls();
}

std::string hex(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

std::string line(const std::string& name, std::initializer_list<double> numbers) {
    std::string out = name;
    for (double number : numbers) out += " " + hex(number);
    return out;
}

void expectSameCalls(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    const std::size_t common = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (expected[i] != actual[i]) {
            ADD_FAILURE() << "first difference at call " << i << "\n  expected: " << expected[i]
                          << "\n  actual:   " << actual[i];
            return;
        }
    }
    // Reached only when the common part matches, so the first extra call is at index common: with
    // 5 expected and 3 actual, expected[3] is printed.
    if (expected.size() != actual.size()) {
        ADD_FAILURE() << "expected " << expected.size() << " calls, got " << actual.size() << "; first extra: "
                      << (expected.size() > actual.size() ? "expected " + expected[common]
                                                          : "actual " + actual[common]);
    }
}

void expectSameBits(const glm::dvec3& expected, const glm::dvec3& actual) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(bitsOfDouble(expected[axis]), bitsOfDouble(actual[axis]))
            << "axis " << axis << ": expected " << expected[axis] << " got " << actual[axis];
    }
}

std::string captureStdout(const std::function<void()>& action) {
    // Text already buffered must go out before the capture starts, or it would be counted as the
    // action's; the second flush brings the action's own text in.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    action();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

std::vector<std::string> placementCallsOf(const std::vector<glrecorder::Call>& calls) {
    std::vector<std::string> placement;
    bool inBlock = false;
    for (const glrecorder::Call& call : calls) {
        const bool begin = call.function == glrecorder::GlFunction::glBegin;
        const bool end = call.function == glrecorder::GlFunction::glEnd;
        // The flag is set before the test and cleared after it, so glBegin and glEnd are both kept
        // while a glVertex3f between them is dropped.
        inBlock = inBlock || begin;
        if (!inBlock || begin || end) placement.push_back(glrecorder::formatCall(call));
        inBlock = inBlock && !end;
    }
    return placement;
}

}  // namespace testsupport

namespace glrecorder {

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// namespace of their argument types.
void PrintTo(GlFunction function, std::ostream* out) { *out << functionName(function); }

void PrintTo(const Call& call, std::ostream* out) { *out << formatCall(call); }

}  // namespace glrecorder
