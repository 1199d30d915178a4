#pragma once
// gaveron-mesh render: the picture the viewer's canvas shows for a set of panel settings, drawn
// offscreen by gaveron-render and written as PNG.
#include <cstdio>
#include <string>

#include "CommandLine.h"

// The command's paragraph for --help.
extern const char* const kRenderSummary;

// Runs the renderer for the request and writes its PNG into out; "" when done, or why not.
std::string renderPicture(const MeshRequest& request, std::FILE* out);
