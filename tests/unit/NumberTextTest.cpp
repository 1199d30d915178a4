// The numbers of the text formats: the trace's printf("%a") of a double, written without printf,
// and OBJ's shortest round-trip decimals, kept for numbers that come again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "FormatParts.h"
#include "HexFloatText.h"

namespace {

std::string hexText(double value) {
    char text[kHexFloatTextMax];
    return std::string(text, appendHexFloat(text, value));
}

std::string printfText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

double fromBits(std::uint64_t bits) {
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Compares with the C library for one value; true when they agree.
bool agrees(double value) {
    const std::string ours = hexText(value);
    const std::string theirs = printfText(value);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    EXPECT_EQ(ours, theirs) << "bits 0x" << std::hex << bits;
    return ours == theirs;
}

}  // namespace

TEST(HexFloatText, WritesTheValuesWhoseTextTheDefinitionFixes) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0x0p+0"},
        {-0.0, "-0x0p+0"},  // note: the sign of a zero is kept
        {1.0, "0x1p+0"},
        {0.5, "0x1p-1"},
        {-2.0, "-0x1p+1"},
        {1.5, "0x1.8p+0"},                 // trailing zero digits dropped
        {0x1.000002p-1, "0x1.000002p-1"},  // a float one ulp above 0.5, as the primitives send it
        {0x1.fffffffffffffp+1023, "0x1.fffffffffffffp+1023"},
        {0x1p-1022, "0x1p-1022"},                              // the smallest normal
        {0x0.fffffffffffffp-1022, "0x0.fffffffffffffp-1022"},  // note: subnormals keep a leading 0
        {0x0.0000000000001p-1022, "0x0.0000000000001p-1022"},  // the smallest subnormal
        {-0x0.8p-1022, "-0x0.8p-1022"},
        {0x1p-149, "0x1p-149"},  // the smallest float subnormal is a normal double
        {1e10, "0x1.2a05f2p+33"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(hexText(c.value), c.text);
}

TEST(HexFloatText, AgreesWithTheCLibraryOverEveryKindOfDouble) {
    // every power of two, normal and subnormal, and its neighbours
    for (int exponent = -1074; exponent <= 1023; ++exponent) {
        const double power = std::ldexp(1.0, exponent);
        for (const double value : {power, -power, std::nextafter(power, 0.0), std::nextafter(power, INFINITY)}) {
            if (!agrees(value)) return;
        }
    }
    // doubles spread over every bit pattern, NaNs with payloads included
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 1000000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        if (!agrees(fromBits(state))) return;
    }
    // floats, which the primitives send, over their whole range at a prime stride
    for (std::uint64_t bits = 0; bits <= 0xffffffffULL; bits += 997) {
        float narrow = 0.0f;
        const std::uint32_t pattern = static_cast<std::uint32_t>(bits);
        std::memcpy(&narrow, &pattern, sizeof narrow);
        if (!agrees(static_cast<double>(narrow))) return;
    }
}

TEST(RecentRoundTrips, WritesWhatTheShortestRoundTripWritesWhetherRecentOrNot) {
    RecentRoundTrips recent;
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 1e-300, -0x1p-1074, 0x1.fffffffffffffp+1023};
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        values.push_back(i % 2 == 0 ? fromBits(state) : static_cast<double>(static_cast<float>(i) / 7.0f));
    }
    // note: every value three times, apart and in a row, so that entries are both reused and
    // taken over by other numbers that fall on the same one
    for (int round = 0; round < 3; ++round) {
        for (const double value : values) {
            if (std::isnan(value)) continue;
            char expected[kRoundTripTextMax];
            char actual[kRoundTripTextMax];
            const std::string want(expected, appendRoundTrip(expected, value));
            for (int again = 0; again < 2; ++again) {
                ASSERT_EQ(std::string(actual, recent.append(actual, value)), want) << value;
            }
        }
    }
}

// The page's round-trip text (made from printf, as its C++ library has no std::to_chars for
// doubles) against std::to_chars, the desktop's, byte for byte.
TEST(RoundTripByPrintf, IsToCharsText) {
    const double kCases[] = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        0.5,
        100.0,
        123456.0,
        0x1p-24,  // note: a power of two whose closest 16-digit decimal, ...062, is outside its
                  // narrower gap below; ...063 above reads back, so 16 digits, not 17
        -0x1p-24,
        0x1p-25,
        0.1f,  // a float as a double: 0.10000000149011612
        0.1,
        1.0 / 3.0,
        5.960464477539063e-08,
        0.15450848639011383,
        -0.4755282998085022,
        1e15,
        1e16,
        1e17,
        123456789012345678.0,  // where the fixed form stops being the shorter
        1e-4,
        1e-5,
        0.00012345,
        1.5e-7,  // and the other way
        1e22,
        1e23,
        5e-324,
        2.2250738585072014e-308,
        1.7976931348623157e308,
        std::nextafter(1.0, 2.0),
        std::nextafter(1.0, 0.0),
        9.999999999999999e22,
        0.3f,
        0.7f,
    };
    for (const double value : kCases) {
        char ours[kRoundTripTextMax];
        const std::string text(ours, appendRoundTripByPrintf(ours, value));
        EXPECT_EQ(text, roundTripText(value)) << "for " << printfText(value);
    }
}

// The same over floats spread through every exponent the primitives' coordinates can have,
// and their neighbours: the values OBJ writes.
TEST(RoundTripByPrintf, IsToCharsTextForFloatsOfEveryScale) {
    int compared = 0;
    for (int exponent = -40; exponent <= 8; ++exponent) {
        for (int mantissa = 1; mantissa < 1 << 12; mantissa += 7) {
            const float base = std::ldexp(static_cast<float>(mantissa), exponent - 12);
            for (const float value : {base, std::nextafter(base, 0.0f), std::nextafter(base, 1e30f), -base}) {
                char ours[kRoundTripTextMax];
                const std::string text(ours, appendRoundTripByPrintf(ours, value));
                ASSERT_EQ(text, roundTripText(value)) << "for " << printfText(value);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 100000);
}
