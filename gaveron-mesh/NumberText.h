#pragma once
// Numbers as text that reads back to the same value.
#include <cstddef>
#include <string>

// The shortest decimal that a strtod reads back to exactly this double. A double that holds a
// float exactly also reads back through strtof to exactly that float.
std::string roundTripText(double value);

// The longest such text, "-2.2250738585072014e-308", with room to spare.
constexpr std::size_t kRoundTripTextMax = 32;

// The same text written at out, which has room for kRoundTripTextMax characters; returns its
// end. No terminating NUL.
char* appendRoundTrip(char* out, double value);
