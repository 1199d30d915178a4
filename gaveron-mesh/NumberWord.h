#pragma once
// How a number is written on gaveron-mesh's command line, the same for every number it takes (the
// segment counts, render's angles, scale and size): in decimal, an optional sign (+ or -), then 0
// or digits that do not start with 0; where a fraction is allowed (the scale), a point and at
// least one digit may follow. So 7, +7, -7 and 0.5 are numbers, and 07, .5, 5., 1e3, 0x10 are not
// (a leading zero reads as octal to some tools, and this one would not say which it took).
#include <optional>
#include <string>

// A whole number from low to high; nullopt for anything else.
std::optional<int> parseWholeNumber(const std::string& word, int low, int high);

// A number with an optional fraction, from low to high; nullopt for anything else.
std::optional<double> parseDecimalNumber(const std::string& word, double low, double high);

// Whether the word starts as a number does (a sign, then a digit, or a digit): what a word meant
// as a count looks like, even when it is a bad one ("3x", "1001").
bool looksLikeNumber(const std::string& word);

// ", written without leading zeros" for a word with digits that start with 0 and go on (as
// "05x05" has twice), else "": the end of a message that says what was expected.
std::string leadingZeroHint(const std::string& word);
