#include "RenderRequest.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "PictureColours.h"
#include "PrimitiveCatalog.h"
#include "SettingRanges.h"

namespace {

struct ColourByWord {
    ColourBy colourBy;
    const char* name;
};

constexpr ColourByWord kColourByWords[] = {
    {ColourBy::Lighting, "lighting"},
    {ColourBy::Order, "order"},
    {ColourBy::Facing, "facing"},
};

// printf("%a"): the float exactly, as a word.
std::string exact(float value) {
    char text[48];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

std::optional<float> parseExact(const std::string& word) {
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
    const float narrowed = static_cast<float>(value);
    if (static_cast<double>(narrowed) != value) return std::nullopt;  // the word held no float
    return narrowed;
}

std::optional<int> parseInteger(const std::string& word) {
    if (word.empty() || word.size() > 6) return std::nullopt;
    int value = 0;
    std::size_t i = word[0] == '-' ? 1 : 0;
    if (i == word.size()) return std::nullopt;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return std::nullopt;
        value = value * 10 + (word[i] - '0');
    }
    return word[0] == '-' ? -value : value;
}

// "a,b" or "axb": two integers around one separator.
std::optional<std::pair<int, int>> parseIntegerPair(const std::string& text, char separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string::npos) return std::nullopt;
    const std::optional<int> first = parseInteger(text.substr(0, at));
    const std::optional<int> second = parseInteger(text.substr(at + 1));
    if (!first || !second) return std::nullopt;
    return std::make_pair(*first, *second);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

std::optional<bool> parseFlag(const std::string& word) {
    if (word == "0") return false;
    if (word == "1") return true;
    return std::nullopt;
}

bool isWholeDegree(float angle) { return std::floor(angle) == angle && angle >= kRotationMin && angle <= kRotationMax; }

}  // namespace

std::string requestProblem(const RenderRequest& request) {
    if (!primitiveKindOf(request.shape)) return "no such primitive";
    for (const int count : {request.segmentsX, request.segmentsY}) {
        if (count < kSegmentsMin || count > kSegmentsMax)
            return "segment count " + std::to_string(count) + " outside 3 to 60";
    }
    if (request.width < 1 || request.height < 1 || request.width > kMaxPictureSide || request.height > kMaxPictureSide)
        return "size outside 1x1 to 4096x4096";
    const FrameSettings& settings = request.settings;
    for (int axis = 0; axis < 3; ++axis) {
        if (!isWholeDegree(settings.rotation[axis])) return "rotation outside -359 to 359 whole degrees";
    }
    // the slider's bounds are doubles; a scale slider at its end hands the canvas their float
    if (!(settings.scale >= static_cast<float>(kScaleMin) && settings.scale <= static_cast<float>(kScaleMax)))
        return "scale outside 0.1 to 2";
    if (request.colourBy != ColourBy::Lighting && !settings.fill) return "a colouring needs the filled pass";
    if (request.colourBy == ColourBy::Order && settings.smooth) return "order colours are flat";
    return "";
}

std::vector<std::string> requestArguments(const RenderRequest& request) {
    const FrameSettings& settings = request.settings;
    const PrimitiveKind* kind = primitiveKindOf(request.shape);
    return {
        std::string("shape=") + (kind ? kind->name : "?"),
        "segments=" + std::to_string(request.segmentsX) + "," + std::to_string(request.segmentsY),
        "size=" + std::to_string(request.width) + "x" + std::to_string(request.height),
        "rotation=" + exact(settings.rotation.x) + "," + exact(settings.rotation.y) + "," + exact(settings.rotation.z),
        "scale=" + exact(settings.scale),
        std::string("normals=") + (settings.normals ? "1" : "0"),
        std::string("wireframe=") + (settings.wireframe ? "1" : "0"),
        std::string("fill=") + (settings.fill ? "1" : "0"),
        std::string("smooth=") + (settings.smooth ? "1" : "0"),
        std::string("color-by=") + colourByName(request.colourBy),
    };
}

std::optional<RenderRequest> parseRequestArguments(const std::vector<std::string>& words, std::string& error) {
    static const char* const kKeys[] = {"shape",   "segments",  "size", "rotation", "scale",
                                        "normals", "wireframe", "fill", "smooth",   "color-by"};
    constexpr std::size_t kKeyCount = std::size(kKeys);
    if (words.size() != kKeyCount) {
        error = "expected " + std::to_string(kKeyCount) + " settings, got " + std::to_string(words.size());
        return std::nullopt;
    }
    std::string values[kKeyCount];
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const std::string prefix = std::string(kKeys[i]) + "=";
        if (words[i].compare(0, prefix.size(), prefix) != 0) {
            error = "expected " + prefix + "... as setting " + std::to_string(i + 1) + ", got '" + words[i] + "'";
            return std::nullopt;
        }
        values[i] = words[i].substr(prefix.size());
    }
    RenderRequest request;
    const PrimitiveKind* kind = primitiveKindNamed(values[0]);
    const auto segments = parseIntegerPair(values[1], ',');
    const auto size = parseIntegerPair(values[2], 'x');
    const std::vector<std::string> angles = split(values[3], ',');
    std::optional<float> rotation[3];
    for (std::size_t axis = 0; axis < 3 && angles.size() == 3; ++axis) rotation[axis] = parseExact(angles[axis]);
    const std::optional<float> scale = parseExact(values[4]);
    const std::optional<bool> flags[] = {parseFlag(values[5]), parseFlag(values[6]), parseFlag(values[7]),
                                         parseFlag(values[8])};
    const std::optional<ColourBy> colourBy = colourByNamed(values[9]);
    const bool readable = kind && segments && size && rotation[0] && rotation[1] && rotation[2] && scale && flags[0] &&
                          flags[1] && flags[2] && flags[3] && colourBy;
    if (!readable) {
        error = "unreadable settings";
        return std::nullopt;
    }
    request.shape = kind->type;
    request.segmentsX = segments->first;
    request.segmentsY = segments->second;
    request.width = size->first;
    request.height = size->second;
    request.settings.rotation = glm::vec3(*rotation[0], *rotation[1], *rotation[2]);
    request.settings.scale = *scale;
    request.settings.normals = *flags[0];
    request.settings.wireframe = *flags[1];
    request.settings.fill = *flags[2];
    request.settings.smooth = *flags[3];
    request.colourBy = *colourBy;
    error = requestProblem(request);
    if (!error.empty()) return std::nullopt;
    return request;
}

std::string colourCaption(ColourBy colourBy, std::size_t triangles) {
    switch (colourBy) {
        case ColourBy::Order:
            return "Each triangle flat and unlit in the viridis colour of its place in the order draw() sends "
                   "them: dark purple the first, yellow the last of " +
                   std::to_string(triangles) + " triangles.";
        case ColourBy::Facing:
            return std::string("Triangles that wind counter-clockwise as the eye sees them (front faces) ") +
                   kFrontFaceColour.name + ", those that wind clockwise (back faces) " + kBackFaceColour.name +
                   ": on a closed surface a patch of " + kBackFaceColour.name + " is a facet wound the wrong way.";
        case ColourBy::Lighting:
            break;
    }
    return "";
}

std::optional<ColourBy> colourByNamed(const std::string& word) {
    for (const ColourByWord& entry : kColourByWords) {
        if (word == entry.name) return entry.colourBy;
    }
    return std::nullopt;
}

const char* colourByName(ColourBy colourBy) {
    for (const ColourByWord& entry : kColourByWords) {
        if (colourBy == entry.colourBy) return entry.name;
    }
    return "?";
}
