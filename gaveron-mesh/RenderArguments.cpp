#include "RenderArguments.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "PictureColours.h"
#include "PrimitiveCatalog.h"
#include "SettingRanges.h"

namespace {

std::string quoted(const std::string& word) { return "'" + word + "'"; }

// A word that names an option rather than a value: a number may start with a sign.
bool isOption(const std::string& word) {
    return word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1]));
}

bool allDigits(const std::string& text) {
    if (text.empty() || text.size() > 9) return false;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// An optional sign and decimal digits, from low to high.
std::optional<int> parseWhole(const std::string& word, int low, int high) {
    const bool signed_ = !word.empty() && (word[0] == '-' || word[0] == '+');
    const std::string digits = signed_ ? word.substr(1) : word;
    if (!allDigits(digits)) return std::nullopt;
    const int magnitude = std::atoi(digits.c_str());
    const int value = !word.empty() && word[0] == '-' ? -magnitude : magnitude;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Decimal digits with at most one point, from kScaleMin to kScaleMax, as the slider's double
// narrowed to the canvas's float.
std::optional<float> parseScale(const std::string& word) {
    int points = 0;
    int digits = 0;
    for (const char c : word) {
        if (c == '.') {
            ++points;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (points > 1 || digits == 0 || word.size() > 20) return std::nullopt;
    const double value = std::strtod(word.c_str(), nullptr);
    if (!(value >= kScaleMin && value <= kScaleMax)) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<std::pair<int, int>> parseSize(const std::string& word) {
    const std::size_t x = word.find('x');
    if (x == std::string::npos) return std::nullopt;
    const std::string width = word.substr(0, x);
    const std::string height = word.substr(x + 1);
    if (!allDigits(width) || !allDigits(height)) return std::nullopt;
    const std::optional<int> w = parseWhole(width, 1, kMaxPictureSide);
    const std::optional<int> h = parseWhole(height, 1, kMaxPictureSide);
    if (!w || !h) return std::nullopt;
    return std::make_pair(*w, *h);
}

ParsedRender failure(std::string message) {
    ParsedRender parsed;
    parsed.error = std::move(message);
    return parsed;
}

const char* const kAxisNames[] = {"X", "Y", "Z"};

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string range(double low, double high) { return number(low) + " to " + number(high); }

}  // namespace

const char* renderSynopsis() {
    return "render SHAPE [SEGMENTS_X SEGMENTS_Y] [--wire] [--smooth] [--no-fill] [--normals] [--rotate X Y Z] "
           "[--scale S] [--size WxH] [--color-by order|facing] -o FILE.png [--force]";
}

std::string renderOptionsHelp() {
    const std::string defaultSize = std::to_string(kDefaultPictureWidth) + "x" + std::to_string(kDefaultPictureHeight);
    const std::string largest = std::to_string(kMaxPictureSide);
    return "render  draws the picture the viewer's canvas shows for the panel settings given, without a\n"
           "        display (Mesa's offscreen GL), and writes it as PNG; -o - writes standard output\n"
           "  --wire, --smooth, --normals, --no-fill   the panel's check buttons (Fill is on unless --no-fill)\n"
           "  --rotate X Y Z   RotateX, RotateY and RotateZ: whole degrees from " +
           range(kRotationMin, kRotationMax) +
           " (default 0 0 0)\n"
           "  --scale S        Scale, from " +
           range(kScaleMin, kScaleMax) +
           " (default 1)\n"
           "  --size WxH       the picture's size, 1x1 to " +
           largest + "x" + largest + " (default " + defaultSize +
           ", the canvas's size)\n"
           "  --color-by order   every triangle flat and unlit in the viridis colour of its place in the\n"
           "                     order draw() sends them: dark purple first, yellow last\n"
           "  --color-by facing  triangles that face the eye " +
           kFrontFaceColour.name + ", those that face away " + kBackFaceColour.name +
           "\n"
           "  SEGMENTS_X, SEGMENTS_Y  the viewer's range, " +
           range(kSegmentsMin, kSegmentsMax) + "\n";
}

ParsedRender parseRenderArguments(const std::vector<std::string>& words) {
    ParsedRender parsed;
    RenderCommandLine& line = parsed.commandLine;
    FrameSettings& settings = line.request.settings;
    std::vector<std::string> positional;
    bool outputGiven = false;
    bool rotateGiven = false;
    bool scaleGiven = false;
    bool sizeGiven = false;
    bool colourGiven = false;
    bool noFill = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!isOption(word)) {
            positional.push_back(word);
            continue;
        }
        // what is missing when the option's values do not follow it
        auto missingAfter = [&](std::size_t count, const char* what) -> std::optional<std::string> {
            if (i + count >= words.size()) return "missing " + std::string(what) + " after " + quoted(word);
            return std::nullopt;
        };
        auto once = [&](bool& given) -> bool {
            if (given) return false;
            given = true;
            return true;
        };
        if (word == "-o" || word == "--output") {
            if (const auto missing = missingAfter(1, "FILE")) return failure(*missing);
            if (!once(outputGiven)) return failure("option " + quoted(word) + " given twice");
            line.outputPath = words[++i];
            if (line.outputPath.empty()) return failure("missing FILE after " + quoted(word));
            continue;
        }
        if (word == "--rotate") {
            if (const auto missing = missingAfter(3, "X Y Z")) return failure(*missing);
            if (!once(rotateGiven)) return failure("option '--rotate' given twice");
            for (int axis = 0; axis < 3; ++axis) {
                const std::string& angle = words[++i];
                const std::optional<int> degrees = parseWhole(angle, kRotationMin, kRotationMax);
                if (!degrees) {
                    return failure(std::string("bad Rotate") + kAxisNames[axis] + " " + quoted(angle) +
                                   " (expected whole degrees from " + range(kRotationMin, kRotationMax) +
                                   ", as the viewer's sliders)");
                }
                settings.rotation[axis] = static_cast<float>(*degrees);
            }
            continue;
        }
        if (word == "--scale") {
            if (const auto missing = missingAfter(1, "S")) return failure(*missing);
            if (!once(scaleGiven)) return failure("option '--scale' given twice");
            const std::string& text = words[++i];
            const std::optional<float> scale = parseScale(text);
            if (!scale) return failure("bad scale " + quoted(text) + " (expected a decimal number from " + range(kScaleMin, kScaleMax) + ")");
            settings.scale = *scale;
            continue;
        }
        if (word == "--size") {
            if (const auto missing = missingAfter(1, "WxH")) return failure(*missing);
            if (!once(sizeGiven)) return failure("option '--size' given twice");
            const std::string& text = words[++i];
            const auto size = parseSize(text);
            if (!size) return failure("bad size " + quoted(text) + " (expected WxH, each from " + range(1, kMaxPictureSide) + ")");
            line.request.width = size->first;
            line.request.height = size->second;
            continue;
        }
        if (word == "--color-by") {
            if (const auto missing = missingAfter(1, "order or facing")) return failure(*missing);
            if (!once(colourGiven)) return failure("option '--color-by' given twice");
            const std::string& text = words[++i];
            const std::optional<ColourBy> colourBy = colourByNamed(text);
            if (!colourBy || *colourBy == ColourBy::Lighting)
                return failure("bad colouring " + quoted(text) + " (expected order or facing)");
            line.request.colourBy = *colourBy;
            continue;
        }
        bool* flag = nullptr;
        if (word == "--wire") flag = &settings.wireframe;
        if (word == "--smooth") flag = &settings.smooth;
        if (word == "--normals") flag = &settings.normals;
        if (word == "--no-fill") flag = &noFill;
        if (word == "--force") flag = &line.force;
        if (!flag) return failure("unknown option " + quoted(word) + " for render");
        if (!once(*flag)) return failure("option " + quoted(word) + " given twice");
    }
    settings.fill = !noFill;
    if (positional.empty()) return failure("missing SHAPE");
    const PrimitiveKind* kind = primitiveKindNamed(positional[0]);
    if (!kind) return failure("unknown shape " + quoted(positional[0]) + " (expected " + primitiveNamesText() + ")");
    line.request.shape = kind->type;
    if (positional.size() == 2) return failure("missing SEGMENTS_Y");
    if (positional.size() > 3) return failure("unexpected argument " + quoted(positional[3]));
    if (positional.size() == 3) {
        const char* const names[] = {"SEGMENTS_X", "SEGMENTS_Y"};
        int* const counts[] = {&line.request.segmentsX, &line.request.segmentsY};
        for (int k = 0; k < 2; ++k) {
            const std::optional<int> count = parseWhole(positional[1 + k], kSegmentsMin, kSegmentsMax);
            if (!count) {
                return failure(std::string("bad ") + names[k] + " " + quoted(positional[1 + k]) +
                               " (expected an integer from " + range(kSegmentsMin, kSegmentsMax) + ", as the viewer's sliders)");
            }
            *counts[k] = *count;
        }
    }
    if (!outputGiven) return failure("missing -o FILE (a PNG file, or - for standard output)");
    if (line.force && line.outputPath == kStandardOutputName) return failure("--force needs -o FILE");
    if (line.request.colourBy != ColourBy::Lighting && noFill)
        return failure("--color-by colours the filled pass: it does not go with --no-fill");
    if (line.request.colourBy == ColourBy::Order && settings.smooth)
        return failure("--color-by order draws every triangle flat: it does not go with --smooth");
    return parsed;
}
