/*
 * Describes the render command as tables of words and options, pairing the help text of each value
 * with a reader that turns its text into a typed value. A reader returns an empty string on
 * success, or a message that quotes the word and says what was expected. The setters and member
 * pointers in renderCommand say where each value lands in the RenderRequest that renderPicture
 * draws. The entries are namespace-scope constants initialised from top to bottom, so a constant
 * whose text goes into another entry has to stay above it.
 */
#include "RenderArguments.h"

#include <cstdio>
#include <optional>

#include "Colourings.h"
#include "MeshWords.h"
#include "OutputRules.h"
#include "RenderCommand.h"
#include "SettingRanges.h"

namespace {

// From kScaleMin to kScaleMax, as the slider's double narrowed to the canvas's float.
std::optional<float> parseScale(const std::string& word) {
    // The bounds are passed as doubles and applied before the narrowing, so a number just past a
    // bound is refused even where it would round to that bound as a float.
    const std::optional<double> value = parseDecimalNumber(word, kScaleMin, kScaleMax);
    if (!value) return std::nullopt;
    return static_cast<float>(*value);
}

// WIDTHxHEIGHT, each a whole number from 1 to kMaxPictureSide.
std::optional<std::pair<int, int>> parseSize(const std::string& word) {
    // Splits at the first lower-case x: "640x480" gives "640" and "480", while "1x2x3" gives "1"
    // and "2x3", leaving the second part for parseWholeNumber to judge. With nothing before or
    // after the x, that part is an empty string.
    const std::size_t x = word.find('x');
    if (x == std::string::npos) return std::nullopt;
    const std::optional<int> w = parseWholeNumber(word.substr(0, x), 1, kMaxPictureSide);
    const std::optional<int> h = parseWholeNumber(word.substr(x + 1), 1, kMaxPictureSide);
    if (!w || !h) return std::nullopt;
    return std::make_pair(*w, *h);
}

// %g keeps six significant digits and drops trailing zeros, so 1.0 reads "1" and 0.25 reads
// "0.25". A whole bound of a million or more could lose digits in the messages: 1234567 would read
// "1.23457e+06".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string range(double low, double high) { return number(low) + " to " + number(high); }

const char* const kAxisNames[] = {"X", "Y", "Z"};

// Reads the field through the member pointer from a newly made RenderRequest, so the help text
// follows the default set in the struct and needs no edit when that changes.
std::string pictureDefault(int RenderRequest::*count) {
    return " (default " + std::to_string(RenderRequest{}.*count) + ")";
}

std::string pictureCountText() {
    return "an integer from " + range(kSegmentsMin, kSegmentsMax) + ", as the viewer's sliders";
}

// Serves both segment counts, with word.name telling them apart in the message. count is assigned
// only once the text has passed, so a refused word leaves it as it was.
std::string readPictureCount(const WordEntry& word, const std::string& text, int& count) {
    const std::optional<int> value = parseWholeNumber(text, kSegmentsMin, kSegmentsMax);
    if (!value) {
        return std::string("bad ") + word.name + " " + shownWord(text) + " (expected " + pictureCountText() +
               leadingZeroHint(text) + ")";
    }
    count = *value;
    return "";
}

// Expects three words in values, in the order X, Y, Z. Each axis is stored as soon as it is read,
// so with "10 abc 30" rotation already holds the 10 when the message for RotateY is returned; the
// vector is complete only when the result is empty.
std::string readRotation(const OptionEntry& /*option*/, const std::vector<std::string>& values, glm::vec3& rotation) {
    for (int axis = 0; axis < 3; ++axis) {
        const std::optional<int> degrees = parseWholeNumber(values[axis], kRotationMin, kRotationMax);
        if (!degrees) {
            return std::string("bad Rotate") + kAxisNames[axis] + " " + shownWord(values[axis]) +
                   " (expected whole degrees from " + range(kRotationMin, kRotationMax) + ", as the viewer's sliders" +
                   leadingZeroHint(values[axis]) + ")";
        }
        rotation[axis] = static_cast<float>(*degrees);
    }
    return "";
}

std::string readScale(const OptionEntry& /*option*/, const std::vector<std::string>& values, float& scale) {
    const std::optional<float> value = parseScale(values[0]);
    if (!value) {
        return "bad scale " + shownWord(values[0]) + " (expected a decimal number from " + range(kScaleMin, kScaleMax) +
               leadingZeroHint(values[0]) + ")";
    }
    scale = *value;
    return "";
}

std::string readSize(const OptionEntry& /*option*/, const std::vector<std::string>& values, std::pair<int, int>& size) {
    const auto value = parseSize(values[0]);
    if (!value) {
        return "bad size " + shownWord(values[0]) + " (expected WxH, each from " + range(1, kMaxPictureSide) +
               leadingZeroHint(values[0]) + ")";
    }
    size = *value;
    return "";
}

// The look-up result is stored before it is tested, so an unknown name leaves colouring null,
// where the scale and size readers leave their target untouched on a refusal.
std::string readColouring(const OptionEntry& /*option*/, const std::vector<std::string>& values,
                          const Colouring*& colouring) {
    colouring = colouringNamed(values[0]);
    if (!colouring)
        return "bad colouring " + shownWord(values[0]) + " (expected " + colouringChoices(", ", " or ") + ")";
    return "";
}

std::string defaultSize() { return std::to_string(kDefaultPictureWidth) + "x" + std::to_string(kDefaultPictureHeight); }

// SEGMENTS_X and SEGMENTS_Y in the viewer's range, optional together.
const WordReader<int> kPictureSegmentsXWord = {
    {"SEGMENTS_X", "count", looksLikeNumber, nullptr, ValueForm::Whole, true, pictureCountText(),
     "first segment count, the viewer's range " + range(kSegmentsMin, kSegmentsMax) +
         pictureDefault(&RenderRequest::segmentsX) + "; the two counts are given both or neither"},
    readPictureCount};

const WordReader<int> kPictureSegmentsYWord = {
    {"SEGMENTS_Y", "count", looksLikeNumber, nullptr, ValueForm::Whole, true, pictureCountText(),
     "second segment count, likewise" + pictureDefault(&RenderRequest::segmentsY)},
    readPictureCount};

const OptionEntry kWireOption = {"--wire", nullptr, nullptr, "the Wire check button: the wireframe over the surface"};
const OptionEntry kSmoothOption = {"--smooth", nullptr, nullptr,
                                   "the Smooth check button: smooth shading instead of flat"};
const OptionEntry kNoFillOption = {"--no-fill", nullptr, nullptr, "the Fill check button off: no filled surface"};
const OptionEntry kNormalLinesOption = {"--normals", nullptr, nullptr,
                                        "the Show Normal check button: the normal lines"};

// The default in this text, like the one for the scale below, is typed by hand and not read from
// the request, so it has to be kept in step with the panel settings.
const OptionReader<glm::vec3> kRotateOption = {
    {"--rotate", nullptr, "X Y Z",
     "RotateX, RotateY and RotateZ: whole degrees from " + range(kRotationMin, kRotationMax) + " (default 0 0 0)",
     nullptr, ValueForm::Whole},
    readRotation};
const OptionReader<float> kScaleOption = {
    {"--scale", nullptr, "S", "Scale, from " + range(kScaleMin, kScaleMax) + " (default 1)", nullptr,
     ValueForm::Fraction},
    readScale};
const OptionReader<std::pair<int, int>> kSizeOption = {
    {"--size", nullptr, "WxH",
     "the picture's size, 1x1 to " + std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide) +
         " (default " + defaultSize() + ", the canvas's size)",
     nullptr, ValueForm::Whole},
    readSize};
// "order|facing|error", as the usage line shows the value
const std::string kColouringWords = colouringChoices("|", "|");

// The entry takes a bare character pointer for its value text, so the string behind it has to be a
// named constant that lives as long as the entry. Calling c_str() on a temporary here would leave
// the pointer dangling.
const OptionReader<const Colouring*> kColourByOption = {
    {"--color-by", nullptr, kColouringWords.c_str(), colouringMeanings() + "; " + colouringRefusals()}, readColouring};

}  // namespace

// The value type of each reader has to fit its target: a member pointer serves where the value
// goes straight into one field, a lambda where it goes into the nested settings or is converted.
// Options without a value get a setter that takes the request alone. Of these, --no-fill is the
// one that clears a setting; the others set theirs to true.
CommandEntry renderCommand() {
    return commandEntry(CommandOf<RenderRequest>{
        "render",
        "draws the picture the viewer's canvas shows for the panel settings given, without a display (Mesa's "
        "offscreen GL), and writes it as PNG; with --color-by, what the colours mean is printed beside a file and kept "
        "in it as its description",
        {{kShapeWord, [](RenderRequest& request, const PrimitiveKind* shape) { request.shape = shape->type; }},
         {kPictureSegmentsXWord, &RenderRequest::segmentsX},
         {kPictureSegmentsYWord, &RenderRequest::segmentsY}},
        {{kWireOption, [](RenderRequest& request) { request.settings.wireframe = true; }},
         {kSmoothOption, [](RenderRequest& request) { request.settings.smooth = true; }},
         {kNoFillOption, [](RenderRequest& request) { request.settings.fill = false; }},
         {kNormalLinesOption, [](RenderRequest& request) { request.settings.normals = true; }},
         {kRotateOption, [](RenderRequest& request, glm::vec3 degrees) { request.settings.rotation = degrees; }},
         {kScaleOption, [](RenderRequest& request, float scale) { request.settings.scale = scale; }},
         {kSizeOption,
          [](RenderRequest& request, std::pair<int, int> size) {
              // The pair is width first, as parseSize builds it: "64x32" becomes width 64 and
              // height 32.
              request.width = size.first;
              request.height = size.second;
          }},
         {kColourByOption, &RenderRequest::colouring}},
        CommandOutput::Binary,
        "fewer segments or a smaller picture",
        renderPicture,
        requestProblem});
}
