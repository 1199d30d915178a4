#include "NumberWord.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The end of the digits starting at from.
std::size_t digitsEnd(const std::string& word, std::size_t from) {
    while (from < word.size() && isDigit(word[from])) ++from;
    return from;
}

std::size_t signLength(const std::string& word) { return !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0; }

// Whether the word is a sign and an integer part written as the rule has it, then, when
// fractions are allowed, a point and digits.
bool isWellFormed(const std::string& word, bool fraction) {
    const std::size_t start = signLength(word);
    const std::size_t end = digitsEnd(word, start);
    if (end == start) return false;
    if (word[start] == '0' && end - start > 1) return false;  // a leading zero
    if (end == word.size()) return true;
    if (!fraction || word[end] != '.') return false;
    const std::size_t fractionEnd = digitsEnd(word, end + 1);
    return fractionEnd > end + 1 && fractionEnd == word.size();
}

}  // namespace

std::optional<int> parseWholeNumber(const std::string& word, int low, int high) {
    if (!isWellFormed(word, false)) return std::nullopt;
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
    if (!isWellFormed(word, true)) return std::nullopt;
    const double value = std::strtod(word.c_str(), nullptr);  // the C locale's point: nothing sets another
    if (!(value >= low && value <= high)) return std::nullopt;
    return value;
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
