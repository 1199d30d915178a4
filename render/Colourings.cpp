#include "Colourings.h"

#include <cstring>
#include <iterator>

#include "ColouredFrame.h"
#include "PictureColours.h"

namespace {

// Every colouring colours the filled pass, so none can show a picture without it.
constexpr SettingConflict kNeedsTheFilledPass = {&FrameSettings::fill, false, "--no-fill",
                                                 "--color-by colours the filled pass"};

std::string orderMeaning() {
    return "every triangle flat and unlit in the viridis colour of its place in the order draw() sends them, dark "
           "purple first, yellow last";
}

std::string orderCaption(std::size_t triangles) {
    return "Each triangle flat and unlit in the viridis colour of its place in the order draw() sends them: dark "
           "purple the first, yellow the last of " +
           std::to_string(triangles) + " triangles.";
}

std::string facingMeaning() {
    return std::string("triangles that face the eye ") + kFrontFaceColour.name + ", those that face away " +
           kBackFaceColour.name;
}

std::string facingCaption(std::size_t) {
    return std::string("Triangles that wind counter-clockwise as the eye sees them (front faces) ") +
           kFrontFaceColour.name + ", those that wind clockwise (back faces) " + kBackFaceColour.name +
           ": on a closed surface a patch of " + kBackFaceColour.name + " is a facet wound the wrong way.";
}

const Colouring kRows[] = {
    {"order",
     orderMeaning,
     orderCaption,
     {kNeedsTheFilledPass, {&FrameSettings::smooth, true, "--smooth", "--color-by order draws every triangle flat"}},
     true,
     drawOrderColours},
    {"facing", facingMeaning, facingCaption, {kNeedsTheFilledPass, {}}, false, drawFacingColours},
};

}  // namespace

const ColouringTable kColourings = {kRows, std::size(kRows)};

const Colouring* colouringNamed(const std::string& word) {
    for (const Colouring& colouring : kColourings) {
        if (word == colouring.name) return &colouring;
    }
    return nullptr;
}

std::string colouringChoices(const char* separator, const char* lastSeparator) {
    std::string out;
    for (const Colouring& colouring : kColourings) {
        if (!out.empty()) out += &colouring == &kColourings[std::size(kColourings) - 1] ? lastSeparator : separator;
        out += colouring.name;
    }
    return out;
}

std::string colouringMeanings() {
    std::string out;
    for (const Colouring& colouring : kColourings) {
        if (!out.empty()) out += "; ";
        out += std::string(colouring.name) + ": " + colouring.meaning();
    }
    return out;
}

std::string colouringRefusals() {
    std::vector<const char*> options;  // every option some colouring cannot show, in the rows' order
    for (const Colouring& colouring : kColourings) {
        for (const SettingConflict& conflict : colouring.conflicts) {
            if (!conflict.setting) continue;
            bool seen = false;
            for (const char* option : options) seen = seen || std::strcmp(option, conflict.option) == 0;
            if (!seen) options.push_back(conflict.option);
        }
    }
    std::string out;
    for (const char* option : options) {
        std::string refusing;  // the colourings that cannot show it
        std::size_t count = 0;
        for (const Colouring& colouring : kColourings) {
            for (const SettingConflict& conflict : colouring.conflicts) {
                if (!conflict.setting || std::strcmp(conflict.option, option) != 0) continue;
                refusing += std::string(refusing.empty() ? "" : " and ") + colouring.name;
                ++count;
            }
        }
        if (!out.empty()) out += ", and ";
        if (count < std::size(kColourings)) out += refusing + " ";
        out += std::string("refused with ") + option;
    }
    return out;
}

const SettingConflict* firstConflict(const Colouring& colouring, const FrameSettings& settings) {
    for (const SettingConflict& conflict : colouring.conflicts) {
        if (conflict.setting && settings.*conflict.setting == conflict.value) return &conflict;
    }
    return nullptr;
}

std::string colouringConflict(const Colouring& colouring, const FrameSettings& settings) {
    const SettingConflict* conflict = firstConflict(colouring, settings);
    return conflict ? std::string(conflict->reason) + ": it does not go with " + conflict->option : "";
}
