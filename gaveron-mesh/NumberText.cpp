#include "NumberText.h"

#include <charconv>

char* appendRoundTrip(char* out, double value) { return std::to_chars(out, out + kRoundTripTextMax, value).ptr; }

std::string roundTripText(double value) {
    char text[kRoundTripTextMax];
    return std::string(text, appendRoundTrip(text, value));
}
