#include "WrittenNumbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The end of the digits starting at from.
std::size_t digitsEnd(const std::string& word, std::size_t from) {
    while (from < word.size() && isDigit(word[from])) ++from;
    return from;
}

std::size_t signLength(const std::string& word) { return !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0; }

// Whether the word is a sign and an integer part written as the rule has it, then, as the form
// allows, a point and digits, and e or E, a sign and digits.
bool isWellFormed(const std::string& word, ValueForm form) {
    const std::size_t start = signLength(word);
    std::size_t end = digitsEnd(word, start);
    if (end == start) return false;
    if (word[start] == '0' && end - start > 1) return false;  // a leading zero
    const bool fraction = form == ValueForm::Fraction || form == ValueForm::FractionAndExponent;
    if (fraction && end < word.size() && word[end] == '.') {
        const std::size_t fractionEnd = digitsEnd(word, end + 1);
        if (fractionEnd == end + 1) return false;
        end = fractionEnd;
    }
    if (form == ValueForm::FractionAndExponent && end < word.size() && (word[end] == 'e' || word[end] == 'E')) {
        const std::size_t exponentStart = end + 1 + signLength(word.substr(end + 1));
        const std::size_t exponentEnd = digitsEnd(word, exponentStart);
        if (exponentEnd == exponentStart) return false;
        end = exponentEnd;
    }
    return end == word.size();
}

// A well-written number as its digits say it, not yet rounded: 0.DIGITS times ten to the power
// point, the digits without the zeros that lead or trail; no digits for zero (of either sign).
struct Decimal {
    bool negative = false;
    std::string digits;
    long long point = 0;

    bool isZero() const { return digits.empty(); }
};

// An exponent larger than any word can make up with its digits: beyond it, every number is
// too large or too small for any bound alike.
constexpr long long kExponentCap = 1'000'000'000'000LL;

// The exponent's digits from..end, kept to within kExponentCap.
long long exponentValue(const std::string& word, std::size_t from, std::size_t end) {
    long long value = 0;
    for (std::size_t at = from; at < end; ++at) value = std::min(kExponentCap, value * 10 + (word[at] - '0'));
    return value;
}

std::optional<Decimal> readDecimal(const std::string& word, ValueForm form) {
    if (!isWellFormed(word, form)) return std::nullopt;
    Decimal decimal;
    decimal.negative = word[0] == '-';
    const std::size_t start = signLength(word);
    const std::size_t integerEnd = digitsEnd(word, start);
    std::string digits = word.substr(start, integerEnd - start);
    std::size_t end = integerEnd;
    if (end < word.size() && word[end] == '.') {
        const std::size_t fractionEnd = digitsEnd(word, end + 1);
        digits += word.substr(end + 1, fractionEnd - end - 1);
        end = fractionEnd;
    }
    long long exponent = 0;
    if (end < word.size()) {  // e or E, as the form allowed
        const std::size_t exponentStart = end + 1 + signLength(word.substr(end + 1));
        exponent = exponentValue(word, exponentStart, word.size());
        if (word[end + 1] == '-') exponent = -exponent;
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return decimal;  // zero
    const std::size_t last = digits.find_last_not_of('0');
    decimal.digits = digits.substr(first, last + 1 - first);
    decimal.point = static_cast<long long>(integerEnd - start) - static_cast<long long>(first) + exponent;
    return decimal;
}

// -1, 0 or 1 as the size of a is below, at or above that of b.
int compareSizes(const Decimal& a, const Decimal& b) {
    if (a.isZero() || b.isZero()) return (a.isZero() ? 0 : 1) - (b.isZero() ? 0 : 1);
    if (a.point != b.point) return a.point < b.point ? -1 : 1;
    const int digits = a.digits.compare(b.digits);  // no trailing zeros: a prefix is the smaller
    return (digits > 0) - (digits < 0);
}

// -1, 0 or 1 as a is below, at or above b; -0 is 0.
int compare(const Decimal& a, const Decimal& b) {
    const int signA = a.isZero() ? 0 : (a.negative ? -1 : 1);
    const int signB = b.isZero() ? 0 : (b.negative ? -1 : 1);
    if (signA != signB) return signA < signB ? -1 : 1;
    return signA < 0 ? -compareSizes(a, b) : compareSizes(a, b);
}

// A bound as its shortest decimal, which is how it is written in the program and in the help.
Decimal boundDecimal(double bound) { return *readDecimal(shortestDecimal(bound), ValueForm::FractionAndExponent); }

bool isBelowNormal(const Decimal& decimal) {
    return !decimal.isZero() && compareSizes(decimal, boundDecimal(std::numeric_limits<double>::min())) < 0;
}

std::optional<double> parseNumber(const std::string& word, ValueForm form, double low, double high) {
    const std::optional<Decimal> decimal = readDecimal(word, form);
    if (!decimal || compare(*decimal, boundDecimal(low)) < 0 || compare(*decimal, boundDecimal(high)) > 0)
        return std::nullopt;
    if (isBelowNormal(*decimal)) return std::nullopt;
    return std::strtod(word.c_str(), nullptr);  // the C locale's point: nothing sets another
}

}  // namespace

std::optional<int> parseWholeNumber(const std::string& word, int low, int high) {
    if (!isWellFormed(word, ValueForm::Whole)) return std::nullopt;
    const long largest = std::max(std::labs(low), std::labs(high));
    long magnitude = 0;
    for (std::size_t at = signLength(word); at < word.size(); ++at) {
        magnitude = magnitude * 10 + (word[at] - '0');
        if (magnitude > largest) return std::nullopt;  // out of range already, and stops before it can overflow
    }
    const long value = word[0] == '-' ? -magnitude : magnitude;
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> parseDecimalNumber(const std::string& word, double low, double high) {
    return parseNumber(word, ValueForm::Fraction, low, high);
}

std::optional<double> parseExponentNumber(const std::string& word, double low, double high) {
    const std::optional<double> value = parseNumber(word, ValueForm::FractionAndExponent, low, high);
    if (!value) return std::nullopt;
    return *value + 0.0;  // -0 is 0
}

bool isPositiveBelowNormal(const std::string& word) {
    const std::optional<Decimal> decimal = readDecimal(word, ValueForm::FractionAndExponent);
    return decimal && !decimal->negative && isBelowNormal(*decimal);
}

bool looksLikeNumber(const std::string& word) {
    const std::size_t start = signLength(word);
    return start < word.size() && isDigit(word[start]);
}

std::string leadingZeroHint(const std::string& word) {
    for (std::size_t at = 0; at + 1 < word.size(); ++at) {
        const bool startsDigits = at == 0 || (!isDigit(word[at - 1]) && word[at - 1] != '.');
        if (startsDigits && word[at] == '0' && isDigit(word[at + 1])) return ", written without leading zeros";
    }
    return "";
}
