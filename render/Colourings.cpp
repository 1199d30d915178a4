/*
 * Holds the table of colourings and the functions that look it up, describe it for the help text
 * and test it against a frame's settings. Each row joins a word to its text functions, its
 * conflicts and the function that draws it. The lookup, help and conflict functions loop over the
 * table, so a new row reaches them without a change here. Conflicts are data, a pointer to a bool
 * member of FrameSettings and the value that clashes, so the help text and the check read the same
 * entries.
 */
#include "Colourings.h"

#include <cmath>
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

// Unlike orderMeaning(), this is a whole sentence with the picture's own count, since a caption
// stands alone while the meaning follows "order: " in the help.
std::string orderCaption(std::size_t triangles) {
    return "Each triangle flat and unlit in the viridis colour of its place in the order draw() sends them: dark "
           "purple the first, yellow the last of " +
           std::to_string(triangles) + " triangles.";
}

// Five places along the order: the first triangle, the last, and the quarters between (fewer
// where there are fewer triangles).
std::vector<LegendEntry> orderLegend(std::size_t triangles) {
    constexpr std::size_t kParts = 4;
    std::vector<LegendEntry> entries;
    // Must come before the loop, where triangles - 1 would wrap around for zero.
    if (triangles == 0) return entries;
    // The count itself serves as the mark, because the indices below run only to triangles - 1.
    std::size_t previous = triangles;  // no index yet
    for (std::size_t part = 0; part <= kParts; ++part) {
        // Adding kParts / 2 rounds to the nearest index instead of down. With 12 triangles the
        // parts give 0, 3, 6, 8 and 11, named as triangles 1, 4, 7, 9 and 12.
        const std::size_t index = ((triangles - 1) * part + kParts / 2) / kParts;
        // Indices never decrease, so comparing with the last one is enough to drop repeats: 2
        // triangles give 0, 0, 1, 1, 1 and so two entries.
        if (index == previous) continue;
        previous = index;
        entries.push_back({orderColour(index, triangles),
                           "triangle " + std::to_string(index + 1) + " of " + std::to_string(triangles)});
    }
    return entries;
}

std::string facingMeaning() {
    return std::string("triangles that face the eye ") + kFrontFaceColour.name + ", those that face away " +
           kBackFaceColour.name;
}

// The count is unused, but the parameter has to stay for the function to fit Colouring::caption.
// The colour names come from the same constants as the legend's rgb values, so words and swatches
// cannot drift apart.
std::string facingCaption(std::size_t) {
    return std::string("Triangles that wind counter-clockwise as the eye sees them (front faces) ") +
           kFrontFaceColour.name + ", those that wind clockwise (back faces) " + kBackFaceColour.name +
           ": on a closed surface a patch of " + kBackFaceColour.name + " is a facet wound the wrong way.";
}

std::vector<LegendEntry> facingLegend(std::size_t) {
    return {{kFrontFaceColour.rgb, "a front face (counter-clockwise as the eye sees it)"},
            {kBackFaceColour.rgb, "a back face (clockwise as the eye sees it)"}};
}

// 10 to the exponent as a reader writes it: 0.1, 0.01 and 0.001, then 1e-4 and below, 1 and 1e1 up.
std::string powerOfTen(int exponent) {
    // The fixed form below needs an exponent from -3 to 0: -3 gives two zeros, "0.001", and -1
    // gives none, "0.1".
    if (exponent < -3 || exponent > 0) return "1e" + std::to_string(exponent);
    return exponent == 0 ? "1" : "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + "1";
}

// Shared by the help and the caption, and left without a full stop so that each can end it in its
// own way. With the ends at -7 and 0 it names 1e-7 and 1.
std::string errorScaleText() {
    return "on a log scale, the same for every shape and count: dark purple " + powerOfTen(kErrorScaleLowExponent) +
           " or less (within a float's rounding), yellow " + powerOfTen(kErrorScaleHighExponent) +
           " or more, each tenfold distance an equal step along the colours";
}

std::string errorMeaning() {
    return "every triangle flat and unlit in the viridis colour of its largest distance from the exact surface, at "
           "its corners or its centroid, " +
           errorScaleText();
}

std::string errorCaption(std::size_t triangles) {
    return "Each of " + std::to_string(triangles) +
           " triangles flat and unlit in the viridis colour of its largest distance from the exact surface, at its "
           "corners or its centroid (the chord error), " +
           errorScaleText() + ".";
}

// Each decade of the scale, from its low end to its high end.
std::vector<LegendEntry> errorLegend(std::size_t) {
    std::vector<LegendEntry> entries;
    // Both ends are included, so exponents -7 to 0 give eight entries. Only the two ends get
    // words, because errorColour() holds everything beyond them at the end colours.
    for (int exponent = kErrorScaleLowExponent; exponent <= kErrorScaleHighExponent; ++exponent) {
        const std::string distance = powerOfTen(exponent);
        const std::string meaning = exponent == kErrorScaleLowExponent    ? distance + " or less from the surface"
                                    : exponent == kErrorScaleHighExponent ? distance + " or more"
                                                                          : distance;
        entries.push_back({errorColour(std::pow(10.0, exponent)), meaning});
    }
    return entries;
}

// The order of the rows is the order of the help, and the order of the conflicts within a row
// decides which is reported first. An empty {} leaves its setting null, which the loops below take
// as no conflict; facing has one because it accepts --smooth. The bool must be true for a drawing
// function that reads the corners, as the caller collects them only then.
const Colouring kRows[] = {
    {"order",
     orderMeaning,
     orderCaption,
     orderLegend,
     {kNeedsTheFilledPass, {&FrameSettings::smooth, true, "--smooth", "--color-by order draws every triangle flat"}},
     true,
     drawOrderColours},
    {"facing", facingMeaning, facingCaption, facingLegend, {kNeedsTheFilledPass, {}}, false, drawFacingColours},
    {"error",
     errorMeaning,
     errorCaption,
     errorLegend,
     {kNeedsTheFilledPass, {&FrameSettings::smooth, true, "--smooth", "--color-by error draws every triangle flat"}},
     true,
     drawErrorColours},
};

}  // namespace

const ColouringTable kColourings = {kRows, std::size(kRows)};

// The match is exact, including case. The pointer is to a row of the static table, so it stays
// valid for the whole run and a request can keep it.
const Colouring* colouringNamed(const std::string& word) {
    for (const Colouring& colouring : kColourings) {
        if (word == colouring.name) return &colouring;
    }
    return nullptr;
}

std::string colouringChoices(const char* separator, const char* lastSeparator) {
    std::string out;
    for (const Colouring& colouring : kColourings) {
        // The last row is recognised by its address, which works because the loop and operator[]
        // both refer to the table's own rows. With ", " and " or " the result is "order, facing or
        // error".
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

// Works in two passes: first the distinct options, then for each one the colourings that refuse
// it. The present rows give "refused with --no-fill, and order and error refused with --smooth".
std::string colouringRefusals() {
    std::vector<const char*> options;  // every option some colouring cannot show, in the rows' order
    for (const Colouring& colouring : kColourings) {
        for (const SettingConflict& conflict : colouring.conflicts) {
            if (!conflict.setting) continue;
            bool seen = false;
            // Options are compared as text, since equal literals in different rows need not share
            // an address.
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
        // Names are left out when every colouring refuses the option. The count stands for
        // colourings only as long as no row lists the same option twice.
        if (count < std::size(kColourings)) out += refusing + " ";
        out += std::string("refused with ") + option;
    }
    return out;
}

const SettingConflict* firstConflict(const Colouring& colouring, const FrameSettings& settings) {
    for (const SettingConflict& conflict : colouring.conflicts) {
        // The null test has to come first: reading a member through a null member pointer is
        // undefined.
        if (conflict.setting && settings.*conflict.setting == conflict.value) return &conflict;
    }
    return nullptr;
}

// Joins the reason and the option, as in "--color-by colours the filled pass: it does not go with
// --no-fill". Only the first conflict is told, even when two apply.
std::string colouringConflict(const Colouring& colouring, const FrameSettings& settings) {
    const SettingConflict* conflict = firstConflict(colouring, settings);
    return conflict ? std::string(conflict->reason) + ": it does not go with " + conflict->option : "";
}
