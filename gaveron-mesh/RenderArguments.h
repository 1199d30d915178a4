#pragma once
// The command line of `gaveron-mesh render`: a primitive, its counts and the viewer's panel
// settings as options, checked word by word against the panel's own ranges.
#include <string>
#include <vector>

#include "RenderRequest.h"

// `-o -`: the picture goes to standard output.
inline constexpr const char* kStandardOutputName = "-";

struct RenderCommandLine {
    RenderRequest request;
    std::string outputPath;  // -o FILE, or kStandardOutputName
    bool force = false;      // --force: an existing FILE may be replaced
};

struct ParsedRender {
    RenderCommandLine commandLine;
    std::string error;  // set when the words do not form a render command
};

// The words after "render".
ParsedRender parseRenderArguments(const std::vector<std::string>& words);

// "render SHAPE [SEGMENTS_X SEGMENTS_Y] [--wire] ...": the synopsis after "gaveron-mesh ".
const char* renderSynopsis();

// What each option does, for --help.
std::string renderOptionsHelp();
