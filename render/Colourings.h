#pragma once
// The colourings of the filled pass, one row each: the word that asks for it, what its colours
// mean, the panel settings it cannot show, and what it draws. A picture without one is lit grey,
// as the canvas draws it. render and the page both draw from these rows, so a new colouring is a
// new row (and its drawing in ColouredFrame.h), in `gaveron-mesh render --color-by` and on the
// page alike.
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "CanvasFrame.h"
#include "FrameSettings.h"
#include "Shape.h"

// The surface a colouring draws, as the program drawing the frame has it sent.
struct ColouredSurface {
    Shape& shape;
    // Has the primitive send its triangles: all of draw(), or on the page's step-through the
    // first ones alone.
    frame::SurfaceSender& sender;
    // How many triangles draw() sends at the primitive's counts, all told (the catalog's closed
    // form), shown or not.
    std::size_t triangles;
    // For a colouring that draws the triangles as sent rather than the primitive: those shown,
    // in the order draw() sends them, nine floats each (the three corners' x, y and z in model
    // space); empty for the others.
    const std::vector<float>& corners;
};

// A panel setting a colouring cannot show: the setting at this value, and why not.
struct SettingConflict {
    bool FrameSettings::*setting;  // nullptr past the row's last conflict
    bool value;
    const char* option;  // as the command line sets it ("--no-fill")
    const char* reason;  // a sentence that ends "...: it does not go with" the option
};

// One colour of a picture's legend and what it stands for in that picture.
struct LegendEntry {
    glm::vec3 rgb;
    std::string meaning;
};

struct Colouring {
    static constexpr int kMostConflicts = 2;

    const char* name;  // the word after --color-by
    // What the colours mean in general, for --help.
    std::string (*meaning)();
    // What the colours of one picture mean, in one sentence; triangles: how many the pass draws.
    std::string (*caption)(std::size_t triangles);
    // Its colours, each with what it stands for, in the order of the scale where there is one;
    // triangles as for the caption.
    std::vector<LegendEntry> (*legend)(std::size_t triangles);
    SettingConflict conflicts[kMostConflicts];
    // Whether it draws the triangles as sent (ColouredSurface::corners, collected by
    // collectCorners beforehand) rather than having the primitive send them.
    bool drawsCorners;
    // The filled pass in its colours.
    void (*drawSurface)(const ColouredSurface& surface);
};

// The rows, in the order the help lists them, as a range over the table in Colourings.cpp,
// which alone says how many there are.
struct ColouringTable {
    const Colouring* rows;
    std::size_t count;

    const Colouring* begin() const { return rows; }
    const Colouring* end() const { return rows + count; }
    std::size_t size() const { return count; }
    const Colouring& operator[](std::size_t index) const { return rows[index]; }
};

extern const ColouringTable kColourings;

// The colouring a word names; nullptr for none.
const Colouring* colouringNamed(const std::string& word);

// The words, as a usage line lists them ("order|facing") and as a sentence does ("order or facing").
std::string colouringChoices(const char* separator, const char* lastSeparator);

// "order: what its colours mean; facing: ...", for --help.
std::string colouringMeanings();

// What the colourings do not go with, for --help: "refused with --no-fill, and order refused
// with --smooth" (a setting no colouring can show named once, for all).
std::string colouringRefusals();

// The first setting of these the colouring cannot show; nullptr when it can show them all.
const SettingConflict* firstConflict(const Colouring& colouring, const FrameSettings& settings);

// Empty when the colouring can show these settings; otherwise the first conflict, as a message.
std::string colouringConflict(const Colouring& colouring, const FrameSettings& settings);
