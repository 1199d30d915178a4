#pragma once
// A call's numbers in decimal, for reading beside the text form's %a: each the shortest decimal
// that reads back as the very value sent, at the precision it was sent in (a float's in at most
// 9 significant digits, a double's or an int's in at most 17). Enumerants and masks are left
// out: the text form already names them.
#include <cstddef>

#include "GlCall.h"

// The longest text: every value at its longest ("-1.2345678901234567e-308") and a space.
constexpr std::size_t kCallDecimalsMax = glrecorder::kMaxArguments * 26;

// The numbers, separated by one space, written at out, which has room for kCallDecimalsMax
// characters; returns their end (out itself for a call with no numbers). No terminating NUL.
char* appendCallDecimals(char* out, const glrecorder::Call& call);
