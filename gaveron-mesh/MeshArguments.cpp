// The one way every number on the command line is written, then the words and options of the
// commands, each read into the request by its parser.
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <limits>

#include "Formats.h"
#include "OutputRules.h"
#include "PointWelding.h"

namespace {

// The cast matters: isdigit is undefined for a negative char, which a byte above 127 can be where
// char is signed.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The end of the digits starting at from.
std::size_t digitsEnd(const std::string& word, std::size_t from) {
    while (from < word.size() && isDigit(word[from])) ++from;
    // Returns from itself when no digit stands there, also at the end of the word; callers detect
    // missing digits by that equality.
    return from;
}

std::size_t signLength(const std::string& word) { return !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0; }

// Whether the word is a sign and an integer part written as the rule has it, then, as the form
// allows, a point and digits, and e or E, a sign and digits.
bool isWellFormed(const std::string& word, ValueForm form) {
    // Each part moves end past itself. "-2.5E-3" with an exponent allowed: start is 1, the integer
    // part ends at 2, the fraction at 4, the exponent's digits run from 6 to 7, which is the
    // word's size, so it passes.
    const std::size_t start = signLength(word);
    std::size_t end = digitsEnd(word, start);
    if (end == start) return false;
    // "0" and "0.5" pass, "00" and "07" do not. The exponent's digits are not held to this, so
    // 1e-05 is well formed, as it must be: shortestDecimal writes exponents that way and
    // boundDecimal reads them back.
    if (word[start] == '0' && end - start > 1) return false;  // a leading zero
    const bool fraction = form == ValueForm::Fraction || form == ValueForm::FractionAndExponent;
    if (fraction && end < word.size() && word[end] == '.') {
        const std::size_t fractionEnd = digitsEnd(word, end + 1);
        if (fractionEnd == end + 1) return false;
        end = fractionEnd;
    }
    if (form == ValueForm::FractionAndExponent && end < word.size() && (word[end] == 'e' || word[end] == 'E')) {
        // end is below the size here, so substr starts at the size at most and then yields an
        // empty string. For "1e" the exponent would start and end at 2, which the next check
        // refuses.
        const std::size_t exponentStart = end + 1 + signLength(word.substr(end + 1));
        const std::size_t exponentEnd = digitsEnd(word, exponentStart);
        if (exponentEnd == exponentStart) return false;
        end = exponentEnd;
    }
    // Whatever the form did not consume is left over and refuses the word: the point of "1.5" as a
    // whole number, or the unit in "5mm".
    return end == word.size();
}

// A well-written number as its digits say it, not yet rounded: 0.DIGITS times ten to the power
// point, the digits without the zeros that lead or trail; no digits for zero (of either sign).
struct Decimal {
    bool negative = false;
    std::string digits;
    // The power of ten for 0.DIGITS: 250 is "25" with point 3, and 0.005 is "5" with point -2.
    // Without zeros at either end, equal numbers have equal digits and point, however they were
    // written.
    long long point = 0;

    bool isZero() const { return digits.empty(); }
};

// An exponent larger than any word can make up with its digits: beyond it, every number is
// too large or too small for any bound alike.
constexpr long long kExponentCap = 1'000'000'000'000LL;

// The exponent's digits from..end, kept to within kExponentCap.
long long exponentValue(const std::string& word, std::size_t from, std::size_t end) {
    // Capping at every step keeps the product from overflowing: value never exceeds the cap, so
    // value * 10 + 9 stays far inside a long long, however many digits the word has.
    long long value = 0;
    for (std::size_t at = from; at < end; ++at) value = std::min(kExponentCap, value * 10 + (word[at] - '0'));
    return value;
}

// Splits the word into digits and a power of ten without any rounding. "12.50e1" collects the
// digits 1250, trims them to 125 and gets point 2 - 0 + 1 = 3, that is 0.125 times 1000, or 125.
// Gives nullopt for a word that the form does not allow.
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
        // The character after e exists, as isWellFormed demanded at least one digit there.
        if (word[end + 1] == '-') exponent = -exponent;
    }
    const std::size_t first = digits.find_first_not_of('0');
    // The sign may still be set, as for "-0"; compare treats such a value as plain zero.
    if (first == std::string::npos) return decimal;  // zero
    const std::size_t last = digits.find_last_not_of('0');
    decimal.digits = digits.substr(first, last + 1 - first);
    // Integer digits count up and leading zeros count down. "0.05" has one integer digit and two
    // leading zeros in 005, so its point is -1: 0.5 times a tenth.
    decimal.point = static_cast<long long>(integerEnd - start) - static_cast<long long>(first) + exponent;
    return decimal;
}

// -1, 0 or 1 as the size of a is below, at or above that of b.
int compareSizes(const Decimal& a, const Decimal& b) {
    // Zero has to be settled first: its point is 0, which would otherwise rank it above 0.05 with
    // its point of -1.
    if (a.isZero() || b.isZero()) return (a.isZero() ? 0 : 1) - (b.isZero() ? 0 : 1);
    // The first digit is never 0, so a larger point means a larger number whatever the digits: 99
    // has point 2 and 100 has point 3.
    if (a.point != b.point) return a.point < b.point ? -1 : 1;
    const int digits = a.digits.compare(b.digits);  // no trailing zeros: a prefix is the smaller
    return (digits > 0) - (digits < 0);
}

// -1, 0 or 1 as a is below, at or above b; -0 is 0.
int compare(const Decimal& a, const Decimal& b) {
    const int signA = a.isZero() ? 0 : (a.negative ? -1 : 1);
    const int signB = b.isZero() ? 0 : (b.negative ? -1 : 1);
    if (signA != signB) return signA < signB ? -1 : 1;
    // Among negatives the larger size is the lower number: -5 against -3 compares as 1 by size and
    // so as -1 here.
    return signA < 0 ? -compareSizes(a, b) : compareSizes(a, b);
}

// A bound as its shortest decimal, which is how it is written in the program and in the help.
Decimal boundDecimal(double bound) { return *readDecimal(shortestDecimal(bound), ValueForm::FractionAndExponent); }

// Looks at size alone, so a tiny negative number counts too, while zero does not.
bool isBelowNormal(const Decimal& decimal) {
    return !decimal.isZero() && compareSizes(decimal, boundDecimal(std::numeric_limits<double>::min())) < 0;
}

// Range ends are included, and the comparison is made on the written digits: with a high of 1000,
// 1000.00000000000000000001 is refused although it would round to 1000 as a double. Both bounds
// must be finite, since boundDecimal takes their text to be a well-formed number.
std::optional<double> parseNumber(const std::string& word, ValueForm form, double low, double high) {
    const std::optional<Decimal> decimal = readDecimal(word, form);
    if (!decimal || compare(*decimal, boundDecimal(low)) < 0 || compare(*decimal, boundDecimal(high)) > 0)
        return std::nullopt;
    // Keeps a number written as nonzero from becoming 0 or a subnormal in the conversion below.
    if (isBelowNormal(*decimal)) return std::nullopt;
    // strtod also takes hexadecimal, "inf" and leading blanks; readDecimal has already refused
    // those, so the whole word is a decimal number by now.
    return std::strtod(word.c_str(), nullptr);  // the C locale's point: nothing sets another
}

}  // namespace

std::optional<int> parseWholeNumber(const std::string& word, int low, int high) {
    if (!isWellFormed(word, ValueForm::Whole)) return std::nullopt;
    // The larger size of the two ends limits the digit loop for either sign. With -1000 to 1000,
    // "12345" stops at 1234, before its last digit is read.
    const long largest = std::max(std::labs(low), std::labs(high));
    long magnitude = 0;
    for (std::size_t at = signLength(word); at < word.size(); ++at) {
        magnitude = magnitude * 10 + (word[at] - '0');
        if (magnitude > largest) return std::nullopt;  // out of range already, and stops before it can overflow
    }
    const long value = word[0] == '-' ? -magnitude : magnitude;
    // Still needed where the range is not symmetric: with 0 to 10, "-5" passes the loop's limit
    // but lies below low.
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

// Takes no exponent: "1e3" is left unfinished at the e and refused, whatever the range.
std::optional<double> parseDecimalNumber(const std::string& word, double low, double high) {
    return parseNumber(word, ValueForm::Fraction, low, high);
}

std::optional<double> parseExponentNumber(const std::string& word, double low, double high) {
    const std::optional<double> value = parseNumber(word, ValueForm::FractionAndExponent, low, high);
    if (!value) return std::nullopt;
    return *value + 0.0;  // -0 is 0
}

// Lets a caller explain a refusal that parseExponentNumber reports only as nullopt. 1e-320 has
// point -319, the smallest normal double has -307, so the answer is true.
bool isPositiveBelowNormal(const std::string& word) {
    const std::optional<Decimal> decimal = readDecimal(word, ValueForm::FractionAndExponent);
    return decimal && !decimal->negative && isBelowNormal(*decimal);
}

// to_chars gives the fewest digits that read back as the same double, and 32 characters are enough
// for any double. It writes no terminating zero, so the string is built from the start and end
// pointers.
std::string shortestDecimal(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Tests only the first character after a sign, so misspelt numbers such as 07 or 12x count as
// numbers and can be given a number's error message. ".5" does not count.
bool looksLikeNumber(const std::string& word) {
    const std::size_t start = signLength(word);
    return start < word.size() && isDigit(word[start]);
}

std::string leadingZeroHint(const std::string& word) {
    // Looks for a 0 that begins a run of digits and has another digit after it: "07" and "-07" get
    // the hint; "100" does not, as its zeros follow a digit, nor does "1.05", whose 0 follows the
    // point. Writing the limit as at + 1 keeps an empty word from wrapping the unsigned size.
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

// The one list of passes: parsing, recognition, error text and help all read it, so a new pass
// needs only a row here.
const PassName kPassNames[] = {
    {MeshPass::Draw, "draw", "the surface triangles"},
    {MeshPass::Normals, "normals", "the normal lines"},
};

std::string countRangeText() {
    return "an integer from " + std::to_string(kMinSegmentCount) + " to " + std::to_string(kMaxSegmentCount);
}

// Without meanings this gives "draw or normals", as the error message uses it; with them each name
// is followed by its meaning in brackets, for the help.
std::string passesText(bool withMeanings) {
    std::string text;
    for (std::size_t i = 0; i < std::size(kPassNames); ++i) {
        if (i > 0) text += i + 1 == std::size(kPassNames) ? " or " : ", ";
        text += kPassNames[i].name;
        if (withMeanings) text += std::string(" (") + kPassNames[i].meaning + ")";
    }
    return text;
}

std::vector<std::string> passNames() {
    std::vector<std::string> names;
    for (const PassName& pass : kPassNames) names.emplace_back(pass.name);
    return names;
}

std::vector<std::string> shapeNames() {
    std::vector<std::string> names;
    for (const PrimitiveKind& kind : kPrimitiveKinds) names.emplace_back(kind.name);
    return names;
}

// Like the other parsers here, returns an empty string on success and otherwise the message to
// show, leaving the request untouched when it fails. The request keeps a pointer to the catalog's
// entry, not a copy.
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

// The member pointer is a template argument, so each count gets a plain function of its own with
// the signature that the other word parsers have, and the two share one body.
template <int MeshRequest::*count>
std::string parseCount(const std::string& word, MeshRequest& request) {
    const std::optional<int> value = parseSegmentCount(word);
    if (!value) {
        // The word specs are defined further down; their names are read only when a word is
        // refused.
        const char* name = count == &MeshRequest::segmentsX ? kSegmentsXWord.name : kSegmentsYWord.name;
        return std::string("bad ") + name + " " + shownWord(word) + " (expected " + countRangeText() +
               leadingZeroHint(word) + ")";
    }
    request.*count = *value;
    return "";
}

std::string defaultText() { return " (default " + std::to_string(kDefaultSegmentCount) + ")"; }

// Built from the limits that parseWeld enforces, so the help and the error message follow a change
// of either.
std::string toleranceRangeText() {
    return "a distance from " + shortestDecimal(kWeldToleranceMin) + " to " + shortestDecimal(kWeldToleranceMax);
}

std::string parseWeld(const std::vector<std::string>& values, MeshRequest& request) {
    const std::string& word = values[0];
    const std::optional<double> tolerance = parseExponentNumber(word, kWeldToleranceMin, kWeldToleranceMax);
    // Asked before the general refusal, because the range alone would not explain why a tiny
    // positive number such as 1e-320 is turned down. A negative one falls through to the message
    // with the range.
    if (!tolerance && isPositiveBelowNormal(word)) {
        return std::string("bad ") + kStatsWeldOption.values + " " + shownWord(word) +
               " (not 0, yet below the smallest normal double, " + shortestDecimal(std::numeric_limits<double>::min()) +
               ")";
    }
    if (!tolerance) {
        return std::string("bad ") + kStatsWeldOption.values + " " + shownWord(word) + " (expected " +
               toleranceRangeText() + ", such as 1e-5 or 0.00001" + leadingZeroHint(word) + ")";
    }
    request.weldTolerance = *tolerance;
    return "";
}

std::string askForNormalLines(const std::vector<std::string>& /*values*/, MeshRequest& request) {
    request.normalLines = true;
    return std::string();
}

std::string askForIndices(const std::vector<std::string>& /*values*/, MeshRequest& request) {
    request.indexed = true;
    return std::string();
}

// --weld's paragraph in an export's help, with what that format writes of the points.
std::string exportWeldHelp(const std::string& written) {
    // The format's own clause is placed in the middle of shared text. Formats whose clause is the
    // same get the same paragraph, by which formatOption recognises them as one option.
    return toleranceRangeText() +
           " (1e-5, 0.00001): join positions into points as stats welds them, each point the first position sent "
           "of those joined and every position within TOL of it, so that none moves farther than TOL and every "
           "coordinate is one the primitive sent; " +
           written +
           "; triangles with two corners joined are dropped, and one line on standard error says how many and how "
           "far a position moved at most; a weld that leaves no triangle is refused";
}

const char* const kLosslessText = ": lossless, the triangles expand to exactly those written without it";

}  // namespace

const WordSpec kShapeWord = {"SHAPE",         "shape", parseShape,           isShapeName,         shapeNames,
                             ValueForm::Text, false,   primitiveNamesText(), primitiveNamesText()};

const WordSpec kPassWord = {"PASS",          "pass", parsePass,         isPassName,      passNames,
                            ValueForm::Text, false,  passesText(false), passesText(true)};

// Recognition is looser than parsing: looksLikeNumber accepts 5000 and 07, which parseCount then
// refuses with the range and, for 07, the hint about leading zeros.
const WordSpec kSegmentsXWord = {
    "SEGMENTS_X",
    "count",
    parseCount<&MeshRequest::segmentsX>,
    looksLikeNumber,
    nullptr,
    ValueForm::Whole,
    true,
    countRangeText(),
    "first segment count, " + countRangeText() + defaultText() + "; the two counts are given both or neither"};

const WordSpec kSegmentsYWord = {"SEGMENTS_Y",
                                 "count",
                                 parseCount<&MeshRequest::segmentsY>,
                                 looksLikeNumber,
                                 nullptr,
                                 ValueForm::Whole,
                                 true,
                                 countRangeText(),
                                 "second segment count, likewise" + defaultText()};

const OptionSpec kJsonOption = {"--json", nullptr, nullptr,
                                [](const std::vector<std::string>&, MeshRequest& request) {
                                    request.json = true;
                                    return std::string();
                                },
                                "print the figures as one JSON object"};

// Shares parseWeld with the exports' --weld, so both accept the same tolerances. parseWeld's
// messages take the name TOL from this entry even for an export, so the placeholder in
// exportOptionsOf has to stay the same.
const OptionSpec kStatsWeldOption = {
    "--weld",
    nullptr,
    "TOL",
    parseWeld,
    toleranceRangeText() + ": give the figures with positions within TOL joined (default " +
        shortestDecimal(kDefaultWeldTolerance) + "), as the exports' --weld TOL joins them",
    nullptr,
    ValueForm::FractionAndExponent};

namespace {

// The ways a file may stand, as --up names them.
struct UpName {
    bool zUp;
    const char* name;
};

// parseUp searches this table, but its error text, the "y|z" placeholder and kUpHelp spell the
// names out, so a new row means changing those as well.
const UpName kUpNames[] = {{false, "y"}, {true, "z"}};

std::string parseUp(const std::vector<std::string>& values, MeshRequest& request) {
    for (const UpName& up : kUpNames) {
        if (values[0] == up.name) {
            request.zUp = up.zUp;
            return "";
        }
    }
    return "bad up axis " + shownWord(values[0]) + " (expected y or z)";
}

std::string unitRangeText() {
    return "millimetres from " + shortestDecimal(kUnitMillimetresMin) + " to " + shortestDecimal(kUnitMillimetresMax);
}

// Reads a plain decimal without exponent, matching the Fraction form that exportOptionsOf declares
// for --unit-mm; the two must change together.
std::string parseUnit(const std::vector<std::string>& values, MeshRequest& request) {
    const std::optional<double> unit = parseDecimalNumber(values[0], kUnitMillimetresMin, kUnitMillimetresMax);
    if (!unit) {
        return "bad unit " + shownWord(values[0]) + " (expected " + unitRangeText() + leadingZeroHint(values[0]) + ")";
    }
    request.unitMillimetres = *unit;
    return "";
}

// The position (1, 2, 3) is written as (1, -3, 2). Swapping coordinates and flipping a sign
// involves no rounding, hence "exactly".
const char* const kUpHelp =
    "the axis that points up in the file: y, the viewer's (the default), or z, for slicers and modellers whose up "
    "is Z: the model turned a quarter about X so that +Y goes to +Z, each position and normal (x, y, z) written "
    "as (x, -z, y), exactly";

// --unit-mm's paragraph: what the format's unit makes of the length, and what the multiplying
// does to the numbers written.
std::string unitHelp(FormatUnit unit) {
    std::string length = "one model unit is MM " + unitRangeText() + " (the primitives are a unit across): ";
    const std::string rounding =
        "each product rounded once to a double, exact where the factor is a power of two (64, 0.5), then to a float "
        "where the file holds floats; without it the coordinates are the ones sent";
    // Each case explains the factor for its unit; for the metre, MM 25.4 gives 0.0254. There is no
    // default, so a compiler can warn when a new unit is not handled; such a unit would get only
    // the opening sentence.
    switch (unit) {
        case FormatUnit::Unstated:
            return length +
                   "every coordinate times MM, as the programs that print from the format take a unit for a "
                   "millimetre; " +
                   rounding;
        case FormatUnit::Millimetre:
            return length + "the file states millimetres, and every coordinate is multiplied by MM; " + rounding;
        case FormatUnit::Metre:
            return length +
                   "glTF's unit is the metre, so every coordinate is multiplied by MM/1000 (itself rounded to "
                   "a double); " +
                   rounding;
    }
    return length;
}

// The one option for what it says: an option of another format whose help reads the same is that
// option, so that --help lists it once, for both.
const OptionSpec* formatOption(OptionSpec option) {
    // push_back on a deque leaves references to its elements valid, where a vector could move them
    // and break the pointers already returned. Being static, the options last until the program
    // ends.
    static std::deque<OptionSpec> made;  // never moved, so that commands keep pointers into it
    for (const OptionSpec& each : made) {
        // Name and help alone decide, the parser is not compared: two options that agree in both
        // must also behave alike, or the second would silently get the first one's parser. The
        // name is made a string so that text is compared, not addresses.
        if (std::string(each.name) == option.name && each.help == option.help) return &each;
    }
    made.push_back(std::move(option));
    return &made.back();
}

}  // namespace

// Turns a format's row into its command's options, in the order they are added here. --weld and
// --unit-mm go to every format, the others only where the row allows them. The pointers belong to
// formatOption's store and must not be deleted.
std::vector<const OptionSpec*> exportOptionsOf(const MeshFormat& format) {
    std::vector<const OptionSpec*> options;
    if (format.normalLines) {
        options.push_back(formatOption({"--normals", nullptr, nullptr, askForNormalLines,
                                        std::string("add the normal lines ") + format.words.normalLines}));
    }
    // Only a format that leaves indices to the user gets the switch; for any other value there is
    // no choice to offer.
    if (format.indices == FormatIndices::Optional) {
        options.push_back(formatOption({"--indexed", nullptr, nullptr, askForIndices,
                                        std::string("write ") + format.words.indexed + kLosslessText}));
    }
    options.push_back(formatOption({"--weld", nullptr, "TOL", parseWeld, exportWeldHelp(format.words.welded), nullptr,
                                    ValueForm::FractionAndExponent}));
    if (format.up == FormatUp::Either) options.push_back(formatOption({"--up", nullptr, "y|z", parseUp, kUpHelp}));
    options.push_back(
        formatOption({"--unit-mm", nullptr, "MM", parseUnit, unitHelp(format.unit), nullptr, ValueForm::Fraction}));
    return options;
}

// Zero and negative counts are accepted, as the range runs from -1000 to 1000; "+7" reads as 7 and
// "-0" as 0.
std::optional<int> parseSegmentCount(const std::string& word) {
    return parseWholeNumber(word, kMinSegmentCount, kMaxSegmentCount);
}
