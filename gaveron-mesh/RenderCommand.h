#pragma once
// gaveron-mesh render: the picture the viewer's canvas shows for a set of panel settings, drawn
// offscreen in a child process (PictureApart.h, render/) and written as PNG.
#include <cstdio>
#include <string>

#include "CommandLine.h"

// The command's paragraph for --help.
extern const char* const kRenderSummary;

// The picture's request: the command's primitive and counts with the panel's settings.
RenderRequest pictureRequest(const MeshRequest& request);

// Draws the request's picture and writes its PNG into out; "" when done, or why not.
std::string renderPicture(const MeshRequest& request, std::FILE* out);
