#pragma once
// The picture of a request: the canvas's frame drawn through the call recorder into Mesa's
// offscreen GL, in this process, as PNG.
#include <string>
#include <vector>

#include "RenderRequest.h"

// Draws the request's picture into png, the bytes of a PNG file; "" when done, or why not (png
// then empty). caption gets what the colours mean (empty without a colouring), which the file
// holds as its description. Throws std::bad_alloc when memory runs out: the buffers', Mesa's
// (a frame it could not hold whole, GL_OUT_OF_MEMORY) or libpng's.
std::string drawOffscreenPicture(const RenderRequest& request, std::vector<unsigned char>& png, std::string& caption);
