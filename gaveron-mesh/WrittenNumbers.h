#pragma once
// How a number is written on gaveron-mesh's command line, the same for every number it takes (the
// segment counts, render's angles, scale and size, the weld's tolerance, the unit): in decimal, an
// optional sign (+ or -), then 0 or digits that do not start with 0; where a fraction is allowed
// (the scale, the unit, the tolerance), a point and at least one digit may follow; where an
// exponent is too (the tolerance alone, a distance as small as 1e-5), e or E, an optional sign and
// digits, which may start with 0 as printf writes them (1e-05). So 7, +7, -7 and 0.5 are numbers,
// and 07, .5, 5., 0x10 are not (a leading zero reads as octal to some tools, and this one would
// not say which it took), nor 1e3 but for the tolerance.
//
// A number is judged as written, digit for digit, before it is rounded to a double: against a
// range's bounds (each bound as the shortest decimal that reads back to it, 0.1 for the scale's
// lowest), so that 0.0999999999999999999999 is below 0.1 though it rounds to it; and one that is
// not zero but smaller than the smallest normal double (2.2250738585072014e-308) is refused, as
// the double would not hold it (1e-400 rounds to 0, 1e-309 to a subnormal).
#include <optional>
#include <string>

// How a word or an option's value is written: as a name or a path, as a whole number, or as a
// number that may go on with a fraction, and then with an exponent (the help's note on numbers
// says which value takes which).
enum class ValueForm { Text, Whole, Fraction, FractionAndExponent };

// A whole number from low to high; nullopt for anything else.
std::optional<int> parseWholeNumber(const std::string& word, int low, int high);

// A number with an optional fraction, from low to high as written; nullopt for anything else.
std::optional<double> parseDecimalNumber(const std::string& word, double low, double high);

// A number with an optional fraction and an optional exponent, from low to high as written (-0
// read as 0); nullopt for anything else.
std::optional<double> parseExponentNumber(const std::string& word, double low, double high);

// Whether the word is a number (of any form above) that is above 0 but below the smallest normal
// double as written: what the parsers refuse besides a range, for the message that says why.
bool isPositiveBelowNormal(const std::string& word);

// The shortest decimal that reads back to value ("0.1", "1e-05", "2.2250738585072014e-308"):
// how messages and the help show a bound.
std::string shortestDecimal(double value);

// Whether the word starts as a number does (a sign, then a digit, or a digit): what a word meant
// as a count looks like, even when it is a bad one ("3x", "1001").
bool looksLikeNumber(const std::string& word);

// ", written without leading zeros" for a word with digits that start with 0 and go on (as
// "05x05" has twice), else "": the end of a message that says what was expected.
std::string leadingZeroHint(const std::string& word);
