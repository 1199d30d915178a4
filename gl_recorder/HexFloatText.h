#pragma once
// A double as C's printf("%a") writes it with the GNU C library: the exact value in hexadecimal,
// "0x1.8p-1", "-0x0p+0", "0x0.0000000000001p-1022" (a subnormal keeps a leading 0 and the
// exponent -1022), "inf", "-nan". Trailing zero digits are left out, and the point with them
// when no digit remains.
#include <cstddef>

// The longest text: "-0x1.fffffffffffffp-1022".
constexpr std::size_t kHexFloatTextMax = 24;

// Writes the text at out, which has room for kHexFloatTextMax characters, and returns its end.
// No terminating NUL.
char* appendHexFloat(char* out, double value);
