#include "RenderArguments.h"

#include <cstdio>
#include <optional>

#include "Colourings.h"
#include "CommandLine.h"
#include "OutputRules.h"
#include "RenderCommand.h"
#include "SettingRanges.h"

namespace {

// From kScaleMin to kScaleMax, as the slider's double narrowed to the canvas's float.
std::optional<float> parseScale(const std::string& word) {
    const std::optional<double> value = parseDecimalNumber(word, kScaleMin, kScaleMax);
    if (!value) return std::nullopt;
    return static_cast<float>(*value);
}

// WIDTHxHEIGHT, each a whole number from 1 to kMaxPictureSide.
std::optional<std::pair<int, int>> parseSize(const std::string& word) {
    const std::size_t x = word.find('x');
    if (x == std::string::npos) return std::nullopt;
    const std::optional<int> w = parseWholeNumber(word.substr(0, x), 1, kMaxPictureSide);
    const std::optional<int> h = parseWholeNumber(word.substr(x + 1), 1, kMaxPictureSide);
    if (!w || !h) return std::nullopt;
    return std::make_pair(*w, *h);
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string range(double low, double high) { return number(low) + " to " + number(high); }

const char* const kAxisNames[] = {"X", "Y", "Z"};

std::string pictureDefault() { return " (default " + std::to_string(kDefaultSegmentCount) + ")"; }

std::string pictureCountText() {
    return "an integer from " + range(kSegmentsMin, kSegmentsMax) + ", as the viewer's sliders";
}

template <int MeshRequest::*count>
std::string parsePictureCount(const std::string& word, MeshRequest& request) {
    const std::optional<int> value = parseWholeNumber(word, kSegmentsMin, kSegmentsMax);
    if (!value) {
        const char* name = count == &MeshRequest::segmentsX ? kPictureSegmentsXWord.name : kPictureSegmentsYWord.name;
        return std::string("bad ") + name + " " + shownWord(word) + " (expected " + pictureCountText() +
               leadingZeroHint(word) + ")";
    }
    request.*count = *value;
    return "";
}

template <bool FrameSettings::*setting, bool value>
std::string setFlag(const std::vector<std::string>& /*values*/, MeshRequest& request) {
    request.picture.settings.*setting = value;
    return "";
}

std::string parseRotation(const std::vector<std::string>& values, MeshRequest& request) {
    for (int axis = 0; axis < 3; ++axis) {
        const std::optional<int> degrees = parseWholeNumber(values[axis], kRotationMin, kRotationMax);
        if (!degrees) {
            return std::string("bad Rotate") + kAxisNames[axis] + " " + shownWord(values[axis]) +
                   " (expected whole degrees from " + range(kRotationMin, kRotationMax) + ", as the viewer's sliders" +
                   leadingZeroHint(values[axis]) + ")";
        }
        request.picture.settings.rotation[axis] = static_cast<float>(*degrees);
    }
    return "";
}

std::string parseScaleOption(const std::vector<std::string>& values, MeshRequest& request) {
    const std::optional<float> scale = parseScale(values[0]);
    if (!scale) {
        return "bad scale " + shownWord(values[0]) + " (expected a decimal number from " + range(kScaleMin, kScaleMax) +
               leadingZeroHint(values[0]) + ")";
    }
    request.picture.settings.scale = *scale;
    return "";
}

std::string parseSizeOption(const std::vector<std::string>& values, MeshRequest& request) {
    const auto size = parseSize(values[0]);
    if (!size) {
        return "bad size " + shownWord(values[0]) + " (expected WxH, each from " + range(1, kMaxPictureSide) +
               leadingZeroHint(values[0]) + ")";
    }
    request.picture.width = size->first;
    request.picture.height = size->second;
    return "";
}

std::string parseColouring(const std::vector<std::string>& values, MeshRequest& request) {
    const Colouring* colouring = colouringNamed(values[0]);
    if (!colouring)
        return "bad colouring " + shownWord(values[0]) + " (expected " + colouringChoices(", ", " or ") + ")";
    request.picture.colouring = colouring;
    return "";
}

std::string defaultSize() { return std::to_string(kDefaultPictureWidth) + "x" + std::to_string(kDefaultPictureHeight); }

}  // namespace

const WordSpec kPictureSegmentsXWord = {"SEGMENTS_X",
                                        "count",
                                        parsePictureCount<&MeshRequest::segmentsX>,
                                        looksLikeNumber,
                                        nullptr,
                                        ValueForm::Whole,
                                        true,
                                        pictureCountText(),
                                        "first segment count, the viewer's range " + range(kSegmentsMin, kSegmentsMax) +
                                            pictureDefault() + "; the two counts are given both or neither"};

const WordSpec kPictureSegmentsYWord = {"SEGMENTS_Y",
                                        "count",
                                        parsePictureCount<&MeshRequest::segmentsY>,
                                        looksLikeNumber,
                                        nullptr,
                                        ValueForm::Whole,
                                        true,
                                        pictureCountText(),
                                        "second segment count, likewise" + pictureDefault()};

const OptionSpec kWireOption = {"--wire", nullptr, nullptr, setFlag<&FrameSettings::wireframe, true>,
                                "the Wire check button: the wireframe over the surface"};
const OptionSpec kSmoothOption = {"--smooth", nullptr, nullptr, setFlag<&FrameSettings::smooth, true>,
                                  "the Smooth check button: smooth shading instead of flat"};
const OptionSpec kNoFillOption = {"--no-fill", nullptr, nullptr, setFlag<&FrameSettings::fill, false>,
                                  "the Fill check button off: no filled surface"};
const OptionSpec kNormalLinesOption = {"--normals", nullptr, nullptr, setFlag<&FrameSettings::normals, true>,
                                       "the Show Normal check button: the normal lines"};

const OptionSpec kRotateOption = {
    "--rotate",
    nullptr,
    "X Y Z",
    parseRotation,
    "RotateX, RotateY and RotateZ: whole degrees from " + range(kRotationMin, kRotationMax) + " (default 0 0 0)",
    nullptr,
    ValueForm::Whole};
const OptionSpec kScaleOption = {"--scale",
                                 nullptr,
                                 "S",
                                 parseScaleOption,
                                 "Scale, from " + range(kScaleMin, kScaleMax) + " (default 1)",
                                 nullptr,
                                 ValueForm::Fraction};
const OptionSpec kSizeOption = {"--size",
                                nullptr,
                                "WxH",
                                parseSizeOption,
                                "the picture's size, 1x1 to " + std::to_string(kMaxPictureSide) + "x" +
                                    std::to_string(kMaxPictureSide) + " (default " + defaultSize() +
                                    ", the canvas's size)",
                                nullptr,
                                ValueForm::Whole};
// "order|facing", as the usage line shows the value
const std::string kColouringWords = colouringChoices("|", "|");

const OptionSpec kColourByOption = {"--color-by", nullptr, kColouringWords.c_str(), parseColouring,
                                    colouringMeanings() + "; " + colouringRefusals()};

std::string renderRequestProblem(const MeshRequest& request) { return requestProblem(pictureRequest(request)); }
