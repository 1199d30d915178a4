// The words and options of trace, the exports and stats, each read by its reader.
#include "MeshWords.h"

#include <deque>
#include <iterator>
#include <limits>

#include "Formats.h"
#include "OutputRules.h"
#include "PointWelding.h"

namespace {

// One row for each word PASS accepts. The name is what the user types, and the meaning appears
// only in help.
struct PassName {
    glrecorder::Pass pass;
    const char* name;
    const char* meaning;
};

// Recognising, reading, listing and describing a pass all go through this table, so a new row
// reaches all of them, in this order.
const PassName kPassNames[] = {
    {glrecorder::Pass::Surface, "draw", "the surface triangles"},
    {glrecorder::Pass::NormalLines, "normals", "the normal lines"},
};

std::string countRangeText() {
    return "an integer from " + std::to_string(kMinSegmentCount) + " to " + std::to_string(kMaxSegmentCount);
}

// Lists the passes as a phrase, "draw or normals", or with meanings "draw (the surface triangles)
// or normals (the normal lines)".
std::string passesText(bool withMeanings) {
    std::string text;
    for (std::size_t i = 0; i < std::size(kPassNames); ++i) {
        // The last name is preceded by "or" and the earlier ones by a comma, so three rows would
        // read "a, b or c".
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

// Like the other readers here, returns an empty string on success and the whole error message
// otherwise. Unlike them, it overwrites its target even on failure, leaving a null shape, so the
// result must be checked before the shape is used.
std::string readShape(const WordEntry& /*word*/, const std::string& text, const PrimitiveKind*& shape) {
    shape = primitiveKindNamed(text);
    if (!shape) return "unknown shape " + shownWord(text) + " (expected " + primitiveNamesText() + ")";
    return "";
}

bool isShapeName(const std::string& word) { return primitiveKindNamed(word) != nullptr; }

bool isPassName(const std::string& word) {
    for (const PassName& pass : kPassNames) {
        if (word == pass.name) return true;
    }
    return false;
}

// The pass changes only when a name matches exactly, so an unknown word leaves the request's
// default in place.
std::string readPass(const WordEntry& /*word*/, const std::string& text, glrecorder::Pass& pass) {
    for (const PassName& each : kPassNames) {
        if (text == each.name) {
            pass = each.pass;
            return "";
        }
    }
    return "unknown pass " + shownWord(text) + " (expected " + passesText(false) + ")";
}

// Serves both segment counts; the word's own name in the message tells the user which of the two
// was bad. The count is left alone on failure.
std::string readCount(const WordEntry& word, const std::string& text, int& count) {
    const std::optional<int> value = parseSegmentCount(text);
    if (!value) {
        return std::string("bad ") + word.name + " " + shownWord(text) + " (expected " + countRangeText() +
               leadingZeroHint(text) + ")";
    }
    count = *value;
    return "";
}

std::string defaultText() { return " (default " + std::to_string(kDefaultSegmentCount) + ")"; }

std::string toleranceRangeText() {
    return "a distance from " + shortestDecimal(kWeldToleranceMin) + " to " + shortestDecimal(kWeldToleranceMax);
}

// Shared by stats and the exports, so --weld accepts the same range in both. It reads values[0]
// unchecked and so relies on being handed one value, as the single TOL of its entries says.
std::string readWeld(const OptionEntry& option, const std::vector<std::string>& values, double& tolerance) {
    const std::string& word = values[0];
    const std::optional<double> value = parseExponentNumber(word, kWeldToleranceMin, kWeldToleranceMax);
    // This narrower case must be tested before the general one, which would also catch it and tell
    // the user only the range, not that the number is too small for a normal double.
    if (!value && isPositiveBelowNormal(word)) {
        return std::string("bad ") + option.values + " " + shownWord(word) +
               " (not 0, yet below the smallest normal double, " + shortestDecimal(std::numeric_limits<double>::min()) +
               ")";
    }
    if (!value) {
        return std::string("bad ") + option.values + " " + shownWord(word) + " (expected " + toleranceRangeText() +
               ", such as 1e-5 or 0.00001" + leadingZeroHint(word) + ")";
    }
    tolerance = *value;
    return "";
}

// --weld's paragraph in an export's help, with what that format writes of the points.
std::string exportWeldHelp(const std::string& written) {
    // The range comes from the constants that readWeld checks against, so help and errors agree.
    // The format's own phrase lands between two semicolons, so it should be a clause without a
    // full stop.
    return toleranceRangeText() +
           " (1e-5, 0.00001): join positions into points as stats welds them, each point the first position sent "
           "of those joined and every position within TOL of it, so that none moves farther than TOL and every "
           "coordinate is one the primitive sent; " +
           written +
           "; triangles with two corners joined are dropped, and one line on standard error says how many and how "
           "far a position moved at most; a weld that leaves no triangle is refused";
}

// Appended directly to a format's own phrase, which is why it opens with a colon.
const char* const kLosslessText = ": lossless, the triangles expand to exactly those written without it";

}  // namespace

// Built while the program starts, along with the other words and options at this level. The same
// list of names serves as both of its closing texts.
const WordReader<const PrimitiveKind*> kShapeWord = {
    {"SHAPE", "shape", isShapeName, shapeNames, ValueForm::Text, false, primitiveNamesText(), primitiveNamesText()},
    readShape};

// Built from kPassNames, which holds only constants and so is ready before this initialiser calls
// the functions that read it.
const WordReader<glrecorder::Pass> kPassWord = {
    {"PASS", "pass", isPassName, passNames, ValueForm::Text, false, passesText(false), passesText(true)}, readPass};

// The recogniser is looksLikeNumber and not the range check, so that a count out of range can
// still reach readCount and be answered with the range. There are no names to list, hence the
// null.
const WordReader<int> kSegmentsXWord = {
    {"SEGMENTS_X", "count", looksLikeNumber, nullptr, ValueForm::Whole, true, countRangeText(),
     "first segment count, " + countRangeText() + defaultText() + "; the two counts are given both or neither"},
    readCount};

// "Likewise" leans on the paragraph of SEGMENTS_X, so the two should stay together and in this
// order in help.
const WordReader<int> kSegmentsYWord = {{"SEGMENTS_Y", "count", looksLikeNumber, nullptr, ValueForm::Whole, true,
                                         countRangeText(), "second segment count, likewise" + defaultText()},
                                        readCount};

const OptionEntry kJsonOption = {"--json", nullptr, nullptr, "print the figures as one JSON object"};

// Has its own entry because its help differs from the exports': stats welds even without the
// option, at the default tolerance, while an export's tolerance starts out unset.
const OptionReader<double> kStatsWeldOption = {
    {"--weld", nullptr, "TOL",
     toleranceRangeText() + ": give the figures with positions within TOL joined (default " +
         shortestDecimal(kDefaultWeldTolerance) + "), as the exports' --weld TOL joins them",
     nullptr, ValueForm::FractionAndExponent},
    readWeld};

namespace {

// The ways a file may stand, as --up names them.
struct UpName {
    bool zUp;
    const char* name;
};

// A new row must also be added by hand to readUp's error text and to the "y|z" in exportOptionsOf,
// as neither is built from this table.
const UpName kUpNames[] = {{false, "y"}, {true, "z"}};

// Matches exactly, so a capital Z is refused, and zUp keeps its value on failure.
std::string readUp(const OptionEntry& /*option*/, const std::vector<std::string>& values, bool& zUp) {
    for (const UpName& up : kUpNames) {
        if (values[0] == up.name) {
            zUp = up.zUp;
            return "";
        }
    }
    return "bad up axis " + shownWord(values[0]) + " (expected y or z)";
}

std::string unitRangeText() {
    return "millimetres from " + shortestDecimal(kUnitMillimetresMin) + " to " + shortestDecimal(kUnitMillimetresMax);
}

// Reads with parseDecimalNumber where readWeld uses parseExponentNumber. The ValueForm given with
// the option has to agree: Fraction for this one, FractionAndExponent for --weld.
std::string readUnit(const OptionEntry& /*option*/, const std::vector<std::string>& values, double& millimetres) {
    const std::optional<double> unit = parseDecimalNumber(values[0], kUnitMillimetresMin, kUnitMillimetresMax);
    if (!unit) {
        return "bad unit " + shownWord(values[0]) + " (expected " + unitRangeText() + leadingZeroHint(values[0]) + ")";
    }
    millimetres = *unit;
    return "";
}

// The turn only swaps two coordinates and flips a sign, so nothing is rounded: (0, 1, 0) becomes
// (0, 0, 1), and (0, 0, 1) becomes (0, -1, 0).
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
    switch (unit) {
        case FormatUnit::Unstated:
            return length +
                   "every coordinate times MM, as the programs that print from the format take a unit for a "
                   "millimetre; " +
                   rounding;
        case FormatUnit::Millimetre:
            return length + "the file states millimetres, and every coordinate is multiplied by MM; " + rounding;
        // An MM of 25.4 gives a factor of 0.0254, and 1000 gives 1, which leaves the coordinates
        // as sent.
        case FormatUnit::Metre:
            return length +
                   "glTF's unit is the metre, so every coordinate is multiplied by MM/1000 (itself rounded to "
                   "a double); " +
                   rounding;
    }
    // The switch covers the three units by name and has no default, so this line serves only a
    // value outside them, with the bare length.
    return length;
}

// The one option for what it says: an option of another format whose help reads the same is that
// option, so that --help lists it once, for both. Kept where they never move, as commands keep
// pointers to them.
const OptionEntry& formatFlag(OptionEntry flag) {
    // Growing a deque at its end leaves references to its elements valid, where a vector could
    // move them and leave commands with dangling pointers. Being static, the entries last as long
    // as the program.
    static std::deque<OptionEntry> made;
    for (const OptionEntry& each : made) {
        // Only name and help are compared, the name by its characters and not its pointer. Options
        // that differ in any other way must also differ in help, or the first one made is returned
        // for both.
        if (std::string(each.name) == flag.name && each.help == flag.help) return each;
    }
    made.push_back(std::move(flag));
    return made.back();
}

template <class Value>
const OptionReader<Value>& formatOption(OptionReader<Value> option) {
    // There is one such store for each value type, so --weld and --unit-mm share the one for
    // double and are told apart by name, while --up lives in the one for bool. The reader function
    // is not compared either.
    static std::deque<OptionReader<Value>> made;
    for (const OptionReader<Value>& each : made) {
        if (std::string(each.entry.name) == option.entry.name && each.entry.help == option.entry.help) return each;
    }
    made.push_back(std::move(option));
    return made.back();
}

}  // namespace

// Builds the option list of one export format, each option tied to the ExportRequest member it
// fills. --weld and --unit-mm are given to every format and the other three depend on its row: a
// format without normal lines, optional indices or a choice of up axis gets just those two. Asking
// twice for the same format yields the same stored entries, not new ones.
std::vector<OptionBinding<ExportRequest>> exportOptionsOf(const MeshFormat& format) {
    std::vector<OptionBinding<ExportRequest>> options;
    if (format.normalLines) {
        options.emplace_back(formatFlag({"--normals", nullptr, nullptr,
                                         std::string("add the normal lines ") + format.words.normalLines}),
                             &ExportRequest::normalLines);
    }
    if (format.indices == FormatIndices::Optional) {
        options.emplace_back(
            formatFlag({"--indexed", nullptr, nullptr, std::string("write ") + format.words.indexed + kLosslessText}),
            &ExportRequest::indexed);
    }
    options.emplace_back(formatOption<double>({{"--weld", nullptr, "TOL", exportWeldHelp(format.words.welded), nullptr,
                                                ValueForm::FractionAndExponent},
                                               readWeld}),
                         &ExportRequest::weldTolerance);
    if (format.up == FormatUp::Either)
        options.emplace_back(formatOption<bool>({{"--up", nullptr, "y|z", kUpHelp}, readUp}), &ExportRequest::zUp);
    options.emplace_back(
        formatOption<double>(
            {{"--unit-mm", nullptr, "MM", unitHelp(format.unit), nullptr, ValueForm::Fraction}, readUnit}),
        &ExportRequest::unitMillimetres);
    return options;
}

// Uses the same two limits as countRangeText, so the range named in help and errors is the one
// applied. An empty result means the word was refused; no count is substituted.
std::optional<int> parseSegmentCount(const std::string& word) {
    return parseWholeNumber(word, kMinSegmentCount, kMaxSegmentCount);
}
