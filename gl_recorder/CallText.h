#pragma once
// The text form of a call, written and read here and nowhere else. One call a line, tokens
// separated by one space: the function name, then each argument; enumerants by their GL names
// (0x... for one without a name here), glClear's mask as its bit names joined by '|', every
// number as printf("%a") of the argument converted to double, array arguments written as their
// elements. How each argument is written follows from the function.
#include <cstddef>
#include <optional>
#include <string>

#include "GlCall.h"

namespace glrecorder {

// The entry point's name: "glBegin", "gluLookAt", ...
const char* functionName(GlFunction function);

// The longest text of a call: the longest name, then every argument at its longest (a number
// in %a, an enumerant's name, glClear's mask of every bit and a remainder).
constexpr std::size_t kCallTextMax = 16 + kMaxArguments * (1 + 96);

// One call in the text form, without a line break, written at out, which has room for
// kCallTextMax characters; returns its end. No terminating NUL. Nothing is allocated.
char* appendCallText(char* out, const Call& call);

// The same as a string.
std::string formatCall(const Call& call);

// The call a line of the text form stands for, or nothing when the line is not exactly what
// formatCall writes for some call the entry points can make (unknown name, wrong number of
// arguments, a number not in %a, stray spaces).
std::optional<Call> parseCall(const std::string& line);

}  // namespace glrecorder
