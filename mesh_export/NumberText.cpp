#include "FormatParts.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__cpp_lib_to_chars)
char* appendRoundTrip(char* out, double value) { return std::to_chars(out, out + kRoundTripTextMax, value).ptr; }
#else
// a C++ library without std::to_chars for doubles: the page's, under emscripten
char* appendRoundTrip(char* out, double value) { return appendRoundTripByPrintf(out, value); }
#endif

// appendRoundTripByPrintf: the fewest significant digits that strtod reads back to the value: the
// closest decimal of that many ("%.*e"), or, where that one falls outside and the decimal on the
// value's other side does not (below a power of two, whose gap beneath is half the gap above),
// that one; then the shorter of the fixed and the scientific forms, the fixed one on a tie, as
// std::to_chars chooses.
namespace {

// scientific, "%.*e" of value, made the decimal of as many digits on value's other side; true
// when that reads back to value.
bool takeOtherSide(char* scientific, double value) {
    const bool up = std::fabs(std::strtod(scientific, nullptr)) < std::fabs(value);
    char* const first = scientific + (scientific[0] == '-' ? 1 : 0);
    for (char* at = std::strchr(scientific, 'e') - 1; at >= first; --at) {
        if (*at == '.') continue;
        if (*at != (up ? '9' : '0')) {
            *at = static_cast<char>(*at + (up ? 1 : -1));
            break;
        }
        if (at == first) return false;  // the carry would change the exponent
        *at = up ? '0' : '9';
    }
    return *first != '0' && std::strtod(scientific, nullptr) == value;
}

}  // namespace

char* appendRoundTripByPrintf(char* out, double value) {
    if (value == 0.0) {
        if (std::signbit(value)) *out++ = '-';
        *out++ = '0';
        return out;
    }
    char scientific[kRoundTripTextMax];
    int precision = 0;
    for (; precision < 17; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision, value);
        if (std::strtod(scientific, nullptr) == value || takeOtherSide(scientific, value)) break;
    }
    char* at = out;
    const char* from = scientific;
    if (*from == '-') *at++ = *from++;
    char digits[20];
    int count = 0;
    for (; *from != 'e'; ++from) {
        if (*from != '.') digits[count++] = *from;
    }
    const int exponent = std::atoi(from + 1);
    char fixed[kRoundTripTextMax + 328];
    int fixedLength = 0;
    if (exponent < 0) {
        fixed[fixedLength++] = '0';
        fixed[fixedLength++] = '.';
        for (int i = 0; i < -exponent - 1; ++i) fixed[fixedLength++] = '0';
        for (int i = 0; i < count; ++i) fixed[fixedLength++] = digits[i];
    } else {
        for (int i = 0; i < count || i <= exponent; ++i) {
            if (i == exponent + 1) fixed[fixedLength++] = '.';
            fixed[fixedLength++] = i < count ? digits[i] : '0';
        }
    }
    char shortForm[kRoundTripTextMax];
    int shortLength = 0;
    shortForm[shortLength++] = digits[0];
    if (count > 1) {
        shortForm[shortLength++] = '.';
        for (int i = 1; i < count; ++i) shortForm[shortLength++] = digits[i];
    }
    shortLength += std::snprintf(shortForm + shortLength, sizeof shortForm - shortLength, "e%c%02d",
                                 exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    const bool useFixed = fixedLength <= shortLength;
    std::memcpy(at, useFixed ? fixed : shortForm, useFixed ? fixedLength : shortLength);
    return at + (useFixed ? fixedLength : shortLength);
}

std::string roundTripText(double value) {
    char text[kRoundTripTextMax];
    return std::string(text, appendRoundTrip(text, value));
}

char* RecentRoundTrips::append(char* out, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Entry& entry = m_entries[(bits * 0x9E3779B97F4A7C15ULL) >> (64 - kEntryBits)];
    if (entry.length == 0 || entry.bits != bits) {
        entry.length = static_cast<std::size_t>(appendRoundTrip(entry.text, value) - entry.text);
        entry.bits = bits;
    }
    std::memcpy(out, entry.text, sizeof entry.text);
    return out + entry.length;
}

std::string shortText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3g", value);
    return buffer;
}
