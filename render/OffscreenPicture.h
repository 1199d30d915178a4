#pragma once
// The picture of a request: the canvas's frame drawn through the call recorder into Mesa's
// offscreen GL, in this process, and written as PNG.
#include <cstdio>
#include <string>

#include "RenderRequest.h"

// Draws the request's picture and writes it into out as PNG; "" when done, or why not. caption
// gets what the colours mean (empty without a colouring), which the file holds as its description.
std::string writeOffscreenPicture(const RenderRequest& request, std::FILE* out, std::string& caption);
