// The one way every number on the command line is written, then the words and options of the
// commands, each read into the request by its parser.
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "OutputRules.h"
#include "PointWelding.h"

namespace {

// The cast is needed because std::isdigit is undefined for negative values, which a plain char may
// hold for bytes above 127.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The end of the digits starting at from.
std::size_t digitsEnd(const std::string& word, std::size_t from) {
    while (from < word.size() && isDigit(word[from])) ++from;
    // Equal to from when no digit stands there, which callers take as a missing part.
    return from;
}

std::size_t signLength(const std::string& word) { return !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0; }

// What may follow a number's integer part.
enum class NumberForm { Whole, Fraction, FractionAndExponent };

// Whether the word is a sign and an integer part written as the rule has it, then, as the form
// allows, a point and digits, and e or E, a sign and digits.
bool isWellFormed(const std::string& word, NumberForm form) {
    // From here on, end marks how much of the word has been accepted; each optional part moves it
    // forward or refuses the word.
    const std::size_t start = signLength(word);
    std::size_t end = digitsEnd(word, start);
    if (end == start) return false;
    // Refuses 007 and 00.5 but keeps 0 and 0.5. Only the integer part is held to this: 1e-05
    // passes.
    if (word[start] == '0' && end - start > 1) return false;  // a leading zero
    if (form != NumberForm::Whole && end < word.size() && word[end] == '.') {
        const std::size_t fractionEnd = digitsEnd(word, end + 1);
        // A point needs digits after it, so "1." is refused; ".5" has already failed for want of
        // an integer part.
        if (fractionEnd == end + 1) return false;
        end = fractionEnd;
    }
    if (form == NumberForm::FractionAndExponent && end < word.size() && (word[end] == 'e' || word[end] == 'E')) {
        // For 1e-5, end is 1, the rest after the e is "-5" with a sign of length 1, so the
        // exponent's digits start at 3. When the e is last, the rest is empty and the digit test
        // below refuses the word.
        const std::size_t exponentStart = end + 1 + signLength(word.substr(end + 1));
        const std::size_t exponentEnd = digitsEnd(word, exponentStart);
        if (exponentEnd == exponentStart) return false;
        end = exponentEnd;
    }
    // Anything left over refuses the word: 12x in every form, 1.5 as Whole, 1e5 as Fraction.
    return end == word.size();
}

// The form is checked first because strtod alone would also take leading spaces, hexadecimal,
// "inf" and "nan", and would stop quietly at trailing text.
std::optional<double> parseNumber(const std::string& word, NumberForm form, double low, double high) {
    if (!isWellFormed(word, form)) return std::nullopt;
    const double value = std::strtod(word.c_str(), nullptr);  // the C locale's point: nothing sets another
    // A number too large for a double comes back from strtod as infinity, which any finite high
    // refuses.
    if (!(value >= low && value <= high)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> parseWholeNumber(const std::string& word, int low, int high) {
    if (!isWellFormed(word, NumberForm::Whole)) return std::nullopt;
    // The larger of the two limits without their signs, so one bound on the magnitude serves both
    // directions. With -5 to 100 it is 100, and 1234 is given up at 123.
    const long largest = std::max(std::labs(low), std::labs(high));
    long magnitude = 0;
    for (std::size_t at = signLength(word); at < word.size(); ++at) {
        magnitude = magnitude * 10 + (word[at] - '0');
        if (magnitude > largest) return std::nullopt;  // out of range already, and stops before it can overflow
    }
    const long value = word[0] == '-' ? -magnitude : magnitude;
    // Still needed after the loop, which ignores the sign: with -5 to 100, -50 passes the
    // magnitude test and is refused here.
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

// Takes 0.25 but not 2.5e-1, for values where an exponent is not accepted.
std::optional<double> parseDecimalNumber(const std::string& word, double low, double high) {
    return parseNumber(word, NumberForm::Fraction, low, high);
}

std::optional<double> parseExponentNumber(const std::string& word, double low, double high) {
    const std::optional<double> value = parseNumber(word, NumberForm::FractionAndExponent, low, high);
    if (!value) return std::nullopt;
    // Under the default rounding, adding +0 to -0 gives +0 and leaves every other value as it was.
    return *value + 0.0;  // -0 is 0
}

// Looser than the parsers on purpose of use: 007 and 12x look like numbers though they are refused
// as counts, so they can be reported as bad counts. A lone sign and ".5" do not.
bool looksLikeNumber(const std::string& word) {
    const std::size_t start = signLength(word);
    return start < word.size() && isDigit(word[start]);
}

// Gives the text to add inside an "expected ..." message, or "" when leading zeros are not to be
// seen in the word.
std::string leadingZeroHint(const std::string& word) {
    for (std::size_t at = 0; at + 1 < word.size(); ++at) {
        // Digits after a point are no new number, so 1.05 and 0.001 get no hint, and neither does
        // the inner zero of 100; -007 does.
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

// The one list behind recognising a pass, parsing it, the error message and the help text, so an
// entry added here reaches all four.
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
        // The last name is joined by "or", earlier ones by commas: two entries read "draw or
        // normals", three would read "a, b or c".
        if (i > 0) text += i + 1 == std::size(kPassNames) ? " or " : ", ";
        text += kPassNames[i].name;
        if (withMeanings) text += std::string(" (") + kPassNames[i].meaning + ")";
    }
    return text;
}

// Like the other parsers here, returns "" and fills the request when the word is good, else
// returns the message and leaves the request as it was.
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

// The member to fill is a template argument, so both counts share this code while each instance
// still has the plain function type a WordSpec takes.
template <int MeshRequest::*count>
std::string parseCount(const std::string& word, MeshRequest& request) {
    const std::optional<int> value = parseSegmentCount(word);
    if (!value) {
        // The name shown is read from the word's own spec, so message and usage cannot drift
        // apart.
        const char* name = count == &MeshRequest::segmentsX ? kSegmentsXWord.name : kSegmentsYWord.name;
        return std::string("bad ") + name + " " + shownWord(word) + " (expected " + countRangeText() +
               leadingZeroHint(word) + ")";
    }
    request.*count = *value;
    return "";
}

std::string defaultText() { return " (default " + std::to_string(kDefaultSegmentCount) + ")"; }

std::string distanceText(double value) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 0.00001 shows as 1e-05; the
    // longest result fits well within 32 characters.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string toleranceRangeText() {
    return "a distance from " + distanceText(kWeldToleranceMin) + " to " + distanceText(kWeldToleranceMax);
}

// Reads values[0] without a check, so the caller must pass the option's one value, TOL. The
// message takes its range from the same constants as the test.
std::string parseWeld(const std::vector<std::string>& values, MeshRequest& request) {
    const std::optional<double> tolerance = parseExponentNumber(values[0], kWeldToleranceMin, kWeldToleranceMax);
    if (!tolerance) {
        return std::string("bad ") + kWeldOption.values + " " + shownWord(values[0]) + " (expected " +
               toleranceRangeText() + ", such as 1e-5 or 0.00001" + leadingZeroHint(values[0]) + ")";
    }
    request.weldTolerance = *tolerance;
    return "";
}

// Cannot fail; the unused values parameter and the string result are there to match the parser
// type of an OptionSpec.
std::string askForNormalLines(const std::vector<std::string>& /*values*/, MeshRequest& request) {
    request.normalLines = true;
    return std::string();
}

}  // namespace

const WordSpec kShapeWord = {"SHAPE", parseShape, isShapeName, false, primitiveNamesText()};

// The help text is built during start-up from kPassNames, a table of constants that is ready
// before any such initialisation runs.
const WordSpec kPassWord = {"PASS", parsePass, isPassName, false, passesText(true)};

const WordSpec kSegmentsXWord = {"SEGMENTS_X", parseCount<&MeshRequest::segmentsX>, looksLikeNumber, true,
                                 "first segment count, " + countRangeText() + defaultText()};

const WordSpec kSegmentsYWord = {"SEGMENTS_Y", parseCount<&MeshRequest::segmentsY>, looksLikeNumber, true,
                                 "second segment count, likewise" + defaultText()};

const OptionSpec kNormalsOption = {"--normals", nullptr, nullptr, askForNormalLines,
                                   "add the normal lines as l elements of a second object"};

// Sets the same flag as kNormalsOption; only the help differs, as glTF holds the lines in a
// primitive and not in an object.
const OptionSpec kGltfNormalsOption = {"--normals", nullptr, nullptr, askForNormalLines,
                                       "add the normal lines as a second primitive of mode LINES"};

const OptionSpec kJsonOption = {"--json", nullptr, nullptr,
                                [](const std::vector<std::string>&, MeshRequest& request) {
                                    request.json = true;
                                    return std::string();
                                },
                                "print the figures as one JSON object"};

// Only records the wish; it does not look at weldTolerance, so a clash between the two options is
// not noticed here.
const OptionSpec kIndexedOption = {
    "--indexed", nullptr, nullptr,
    [](const std::vector<std::string>&, MeshRequest& request) {
        request.indexed = true;
        return std::string();
    },
    "write each distinct vertex once and index it (obj: each position and each normal, bit for bit as sent; ply, "
    "gltf: each position and normal as stored): lossless, the triangles expand to exactly those written without it"};

const OptionSpec kWeldOption = {
    "--weld", nullptr, "TOL", parseWeld,
    toleranceRangeText() +
        " (1e-5, 0.00001): join positions within TOL of one another, as stats welds them, into "
        "one point, written as the first position sent of those joined, so that every coordinate "
        "is one the primitive sent; indexed where the format has indices (ply and gltf then leave "
        "out the normals, which the corners of one point do not share); triangles with two "
        "corners joined are dropped, and one line on standard error says how many"};

// Shares parseWeld with kWeldOption, so both accept the same range and fill the same field. The
// default is only quoted in the help; nothing here stores it in the request.
const OptionSpec kStatsWeldOption = {
    "--weld", nullptr, "TOL", parseWeld,
    toleranceRangeText() + ": give the figures with positions within TOL joined (default " +
        distanceText(kDefaultWeldTolerance) + "), as the exports' --weld TOL joins them"};

// Uses the same two constants as countRangeText, so the range tested is the range the messages and
// help state.
std::optional<int> parseSegmentCount(const std::string& word) {
    return parseWholeNumber(word, kMinSegmentCount, kMaxSegmentCount);
}
