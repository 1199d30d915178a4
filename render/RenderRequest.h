#pragma once
// What one offscreen picture is made of: the primitive, its counts, the canvas's settings, the
// picture's size and its colouring. gaveron-mesh checks a request and hands it to the renderer
// as a fixed list of words, which the renderer reads back and checks again.
#include <optional>
#include <string>
#include <vector>

#include "FrameSettings.h"
#include "Shape.h"

// The canvas's size in the 800 x 600 window the viewer opens.
constexpr int kDefaultPictureWidth = 640;
constexpr int kDefaultPictureHeight = 580;
// Each side at most 4096 pixels: a picture for a slide or a page at full resolution, while the
// colour buffer, the depth buffer and the picture handed back stay within 64 MiB each. (Mesa's
// largest viewport, 16384, would ask for 1 GiB a buffer.)
constexpr int kMaxPictureSide = 4096;

// The renderer's exit status when it ran out of memory, which it leaves to gaveron-mesh to say.
constexpr int kRendererOutOfMemoryStatus = 3;

// How the filled pass is coloured.
enum class ColourBy {
    Lighting,  // the canvas's lit grey
    Order,     // flat and unlit, each triangle by its place in the order draw() sends them
    Facing,    // front faces one colour and back faces another, as the eye sees them
};

struct RenderRequest {
    OBJ_TYPE shape = SHAPE_CUBE;
    int segmentsX = 10;
    int segmentsY = 10;
    int width = kDefaultPictureWidth;
    int height = kDefaultPictureHeight;
    FrameSettings settings;
    ColourBy colourBy = ColourBy::Lighting;
};

// Empty when the request is one the renderer draws; otherwise what is wrong, for a message.
std::string requestProblem(const RenderRequest& request);

// The request as the renderer's arguments, one setting a word, every number exact.
std::vector<std::string> requestArguments(const RenderRequest& request);

// Reads requestArguments() back: the words in the same order, each value checked. nullopt with
// error set for anything else.
std::optional<RenderRequest> parseRequestArguments(const std::vector<std::string>& words, std::string& error);

// What the colours of a picture mean, in one sentence; empty for the canvas's own colours.
// triangles: how many the filled pass draws.
std::string colourCaption(ColourBy colourBy, std::size_t triangles);

// The word for a colouring on the command line ("order", "facing"); nullopt for none known.
std::optional<ColourBy> colourByNamed(const std::string& word);
const char* colourByName(ColourBy colourBy);
