// The one way every number on the command line is written, then the words and options of the
// commands, each read into the request by its parser.
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

#include "OutputRules.h"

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

namespace {

struct PassName {
    MeshPass pass;
    const char* name;
    const char* meaning;
};

const PassName kPassNames[] = {
    {MeshPass::Draw, "draw", "the surface triangles"},
    {MeshPass::Normals, "normals", "the normal lines"},
};

std::string countRangeText() {
    return "an integer from " + std::to_string(kMinSegmentCount) + " to " + std::to_string(kMaxSegmentCount);
}

std::string passesText(bool withMeanings) {
    std::string text;
    for (std::size_t i = 0; i < std::size(kPassNames); ++i) {
        if (i > 0) text += i + 1 == std::size(kPassNames) ? " or " : ", ";
        text += kPassNames[i].name;
        if (withMeanings) text += std::string(" (") + kPassNames[i].meaning + ")";
    }
    return text;
}

std::string parseShape(const std::string& word, MeshRequest& request) {
    const PrimitiveKind* kind = primitiveKindNamed(word);
    if (!kind) return "unknown shape " + shownWord(word) + " (expected " + primitiveNamesText() + ")";
    request.shape = kind;
    return "";
}

bool isShapeName(const std::string& word) { return primitiveKindNamed(word) != nullptr; }

bool isPassName(const std::string& word) {
    for (const PassName& pass : kPassNames) {
        if (word == pass.name) return true;
    }
    return false;
}

std::string parsePass(const std::string& word, MeshRequest& request) {
    for (const PassName& pass : kPassNames) {
        if (word == pass.name) {
            request.pass = pass.pass;
            return "";
        }
    }
    return "unknown pass " + shownWord(word) + " (expected " + passesText(false) + ")";
}

template <int MeshRequest::*count>
std::string parseCount(const std::string& word, MeshRequest& request) {
    const std::optional<int> value = parseSegmentCount(word);
    if (!value) {
        const char* name = count == &MeshRequest::segmentsX ? kSegmentsXWord.name : kSegmentsYWord.name;
        return std::string("bad ") + name + " " + shownWord(word) + " (expected " + countRangeText() +
               leadingZeroHint(word) + ")";
    }
    request.*count = *value;
    return "";
}

std::string defaultText() { return " (default " + std::to_string(kDefaultSegmentCount) + ")"; }

std::string askForNormalLines(const std::vector<std::string>& /*values*/, MeshRequest& request) {
    request.normalLines = true;
    return std::string();
}

}  // namespace

const WordSpec kShapeWord = {"SHAPE", parseShape, isShapeName, false, primitiveNamesText()};

const WordSpec kPassWord = {"PASS", parsePass, isPassName, false, passesText(true)};

const WordSpec kSegmentsXWord = {"SEGMENTS_X", parseCount<&MeshRequest::segmentsX>, looksLikeNumber, true,
                                 "first segment count, " + countRangeText() + defaultText()};

const WordSpec kSegmentsYWord = {"SEGMENTS_Y", parseCount<&MeshRequest::segmentsY>, looksLikeNumber, true,
                                 "second segment count, likewise" + defaultText()};

const OptionSpec kNormalsOption = {"--normals", nullptr, nullptr, askForNormalLines,
                                   "add the normal lines as l elements of a second object"};

const OptionSpec kGltfNormalsOption = {"--normals", nullptr, nullptr, askForNormalLines,
                                       "add the normal lines as a second primitive of mode LINES"};

const OptionSpec kJsonOption = {"--json", nullptr, nullptr,
                                [](const std::vector<std::string>&, MeshRequest& request) {
                                    request.json = true;
                                    return std::string();
                                },
                                "print the figures as one JSON object"};

std::optional<int> parseSegmentCount(const std::string& word) {
    return parseWholeNumber(word, kMinSegmentCount, kMaxSegmentCount);
}
