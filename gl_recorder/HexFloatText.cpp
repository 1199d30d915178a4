/*
 * Splits the 64 bits of a double into sign, exponent and fraction and writes them as text by
 * integer arithmetic alone, so nothing is rounded. Each helper appends at the pointer it is given
 * and returns the new end, which the next step must continue from.
 */
#include "HexFloatText.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int kFractionBits = 52;
constexpr int kExponentBias = 1023;
constexpr unsigned kExponentAll = 0x7ff;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
constexpr char kDigits[] = "0123456789abcdef";

char* appendText(char* out, const char* text) {
    while (*text != '\0') *out++ = *text++;
    return out;
}

char* appendExponent(char* out, int exponent) {
    *out++ = exponent < 0 ? '-' : '+';
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    // Exponents run from -1022 to 1023, so four digits are enough.
    char reversed[4];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) *out++ = reversed[--count];
    return out;
}

}  // namespace

char* appendHexFloat(char* out, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const unsigned biasedExponent = static_cast<unsigned>(bits >> kFractionBits) & kExponentAll;
    std::uint64_t fraction = bits & kFractionMask;
    if (biasedExponent == kExponentAll) {
        if (negative) *out++ = '-';
        return appendText(out, fraction != 0 ? "nan" : "inf");
    }
    if (negative) *out++ = '-';
    out = appendText(out, "0x");
    // Zero shares its exponent bits with the subnormals and would otherwise end in p-1022.
    if (biasedExponent == 0 && fraction == 0) return appendText(out, "0p+0");
    // a subnormal has no implicit leading 1 and the exponent of the smallest normal number
    *out++ = biasedExponent == 0 ? '0' : '1';
    const int exponent = biasedExponent == 0 ? 1 - kExponentBias : static_cast<int>(biasedExponent) - kExponentBias;
    if (fraction != 0) {
        *out++ = '.';
        // thirteen hexadecimal digits hold the 52 fraction bits; the trailing zero ones are dropped
        int digits = kFractionBits / 4;
        // Ends because fraction is not zero. For 1.5 twelve zero digits go and "8" remains; for
        // 1.00390625 eleven go and digits is 2, so the leading zero of "01" is still written.
        while ((fraction & 0xf) == 0) {
            fraction >>= 4;
            --digits;
        }
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) *out++ = kDigits[(fraction >> shift) & 0xf];
    }
    *out++ = 'p';
    return appendExponent(out, exponent);
}
