/*
 * Turns doubles into their shortest round-trip decimal text with std::to_chars, and keeps recent
 * results in a hashed table so that repeated values skip the conversion.
 */
#include "FormatParts.h"

#include <charconv>
#include <cstring>

char* appendRoundTrip(char* out, double value) { return std::to_chars(out, out + kRoundTripTextMax, value).ptr; }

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
    // Copies all 32 bytes whatever the length, so out needs that room even for "0".
    std::memcpy(out, entry.text, sizeof entry.text);
    return out + entry.length;
}
