#include "MeshArguments.h"

#include <iterator>

#include "NumberWord.h"
#include "ShownText.h"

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
