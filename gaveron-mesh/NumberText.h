#pragma once
// Numbers as text that reads back to the same value.
#include <string>

// The shortest decimal that a strtod reads back to exactly this double. A double that holds a
// float exactly also reads back through strtof to exactly that float.
std::string roundTripText(double value);
