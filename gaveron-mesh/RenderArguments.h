#pragma once
// The words and options of `gaveron-mesh render`: a primitive, its counts and the viewer's panel
// settings, each checked against the panel's own ranges, so that every picture asked for is one
// the canvas can show.
#include <string>

#include "CommandLine.h"

// SEGMENTS_X and SEGMENTS_Y in the viewer's range, optional together.
extern const WordSpec kPictureSegmentsXWord;
extern const WordSpec kPictureSegmentsYWord;

extern const OptionSpec kWireOption;         // --wire: the Wire check button
extern const OptionSpec kSmoothOption;       // --smooth
extern const OptionSpec kNoFillOption;       // --no-fill: Fill off
extern const OptionSpec kNormalLinesOption;  // --normals: Show Normal
extern const OptionSpec kRotateOption;       // --rotate X Y Z: the three rotation sliders
extern const OptionSpec kScaleOption;        // --scale S
extern const OptionSpec kSizeOption;         // --size WxH: the picture's size
extern const OptionSpec kColourByOption;     // --color-by order|facing

// The picture's one check (requestProblem) over the whole command line: "" when its words and
// options make a picture, such as options that do not go together.
std::string renderRequestProblem(const MeshRequest& request);
