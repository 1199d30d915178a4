#pragma once
// gaveron-mesh render: the picture the viewer's canvas shows for a set of panel settings, drawn
// offscreen by gaveron-render and written as PNG under the tool's output rules.
#include <string>
#include <vector>

// The words after "render"; returns the exit status (0, 1 when the picture cannot be made or
// written, 2 for bad arguments).
int renderCommand(const std::vector<std::string>& words);
