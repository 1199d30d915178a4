#pragma once
// Helpers for reading back what the GL call recorder saw.
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "GlRecorder.h"

namespace testsupport {

// Runs action with the recorder keeping every call and returns the calls in the text form.
std::vector<std::string> recordLines(const std::function<void()>& action);

// Runs action with the recorder keeping every call and returns the calls.
std::vector<glrecorder::Call> recordCalls(const std::function<void()>& action);

// The calls outside glBegin/glEnd in the text form, each block shown as "glBegin MODE" and
// "glEnd" with its content left out.
std::vector<std::string> placementCallsOf(const std::vector<glrecorder::Call>& calls);

// The number as the recorder writes it: printf("%a").
std::string hex(double value);

// Joins a call's name and arguments as the recorder's text form does.
std::string line(const std::string& name, std::initializer_list<double> numbers);

// Compares two call lists; a mismatch names the index of the first differing call and both
// lines, then stops.
void expectSameCalls(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

inline std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline std::uint64_t bitsOfDouble(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Bit-exact comparison that also tells +0 from -0; a mismatch names the axis.
void expectSameBits(const glm::dvec3& expected, const glm::dvec3& actual);

// Captures what printf and puts write to standard output while action runs.
std::string captureStdout(const std::function<void()>& action);

}  // namespace testsupport

namespace glrecorder {

// How GoogleTest shows a function or a call in a failure: by its text form.
void PrintTo(GlFunction function, std::ostream* out);
void PrintTo(const Call& call, std::ostream* out);

}  // namespace glrecorder
