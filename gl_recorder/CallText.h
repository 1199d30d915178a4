#pragma once
// The text form of a call, written and read here and nowhere else. One call a line, tokens
// separated by one space: the function name, then each argument; enumerants by their GL names
// (0x... for one without a name here), glClear's mask as its bit names joined by '|', every
// number as printf("%a") of the argument converted to double, array arguments written as their
// elements. How each argument is written follows from the function.
#include <optional>
#include <string>

#include "GlCall.h"

namespace glrecorder {

// The entry point's name: "glBegin", "gluLookAt", ...
const char* functionName(GlFunction function);

// One call in the text form, without a line break.
std::string formatCall(const Call& call);

// The call a line of the text form stands for, or nothing when the line is not exactly what
// formatCall writes for some call the entry points can make (unknown name, wrong number of
// arguments, a number not in %a, stray spaces).
std::optional<Call> parseCall(const std::string& line);

}  // namespace glrecorder
