#pragma once
// Numbers as text that reads back to the same value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The shortest decimal that a strtod reads back to exactly this double. A double that holds a
// float exactly also reads back through strtof to exactly that float.
std::string roundTripText(double value);

// The longest such text, "-2.2250738585072014e-308", with room to spare.
constexpr std::size_t kRoundTripTextMax = 32;

// The same text written at out, which has room for kRoundTripTextMax characters; returns its
// end. No terminating NUL.
char* appendRoundTrip(char* out, double value);

// The same text made from printf and strtod, for a C++ library without std::to_chars for
// doubles (the page's, under emscripten); appendRoundTrip is this there.
char* appendRoundTripByPrintf(char* out, double value);

// appendRoundTrip for numbers that come again and again, as a mesh's coordinates do (a grid
// point is sent once for each triangle around it): the text of each recent number is kept, in
// a table of a few thousand by the number's bits, and copied when the number comes again.
class RecentRoundTrips {
public:
    RecentRoundTrips() : m_entries(kEntries) {}

    // As appendRoundTrip; out has room for kRoundTripTextMax characters.
    char* append(char* out, double value);

private:
    static constexpr int kEntryBits = 12;
    static constexpr std::size_t kEntries = std::size_t{1} << kEntryBits;
    struct Entry {
        std::uint64_t bits = 0;
        std::size_t length = 0;  // 0: empty, as no text is
        char text[kRoundTripTextMax];
    };
    std::vector<Entry> m_entries;
};
