#pragma once
// gaveron-mesh render: the picture the viewer's canvas shows for a set of panel settings, drawn
// offscreen in a child process (PictureApart.h, render/) and written as PNG.
#include <string>

#include "CommandTable.h"
#include "RenderRequest.h"

// Draws the request's picture and writes its PNG into out; "" when done, or why not.
std::string renderPicture(const RenderRequest& picture, const OpenOutput& out);
