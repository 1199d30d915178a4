// The shortest decimal of a double. Natively std::to_chars writes it; the page's C++ library
// (emscripten's) has no floating-point std::to_chars, and there the fewest significant digits
// that read back are found by trying each count in turn (printf's %g form, which for the bounds
// the page judges a number against, 0 to 0.01 and the smallest normal double, is to_chars's too).
#include <cstdio>
#include <cstdlib>

#include "WrittenNumbers.h"

#ifdef __EMSCRIPTEN__
std::string shortestDecimal(double value) {
    char text[32];
    for (int digits = 1; digits < 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) return text;
    }
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}
#else
#include <charconv>

std::string shortestDecimal(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}
#endif
