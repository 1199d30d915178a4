#pragma once
// What one offscreen picture is made of: the primitive, its counts, the canvas's settings, the
// picture's size and its colouring, and the one check of all of them together.
#include <string>

#include "Colourings.h"
#include "FrameSettings.h"
#include "Shape.h"

// The canvas's size in the 800 x 600 window the viewer opens.
constexpr int kDefaultPictureWidth = 640;
constexpr int kDefaultPictureHeight = 580;
// Each side at most 4096 pixels: a picture for a slide or a page at full resolution, while the
// colour buffer, the depth buffer and the picture handed back stay within 64 MiB each. (Mesa's
// largest viewport, 16384, would ask for 1 GiB a buffer.)
constexpr int kMaxPictureSide = 4096;

struct RenderRequest {
    OBJ_TYPE shape = SHAPE_CUBE;
    int segmentsX = 10;
    int segmentsY = 10;
    int width = kDefaultPictureWidth;
    int height = kDefaultPictureHeight;
    FrameSettings settings;
    const Colouring* colouring = nullptr;  // a row of kColourings; none: the canvas's lit grey
};

// Empty when the request is one the renderer draws, a picture the canvas can show; otherwise
// what is wrong, for a message.
std::string requestProblem(const RenderRequest& request);
