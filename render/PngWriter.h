#pragma once
// Pictures as PNG files through libpng: 8 bits a channel, RGB, no time stamp, so the same
// picture always gives the same bytes.
#include <cstdio>
#include <string>
#include <vector>

// Writes the RGBA picture (4 bytes a pixel, the bottom row first, as GL reads it back) as an RGB
// PNG, top row first, to out. A caption that is not empty goes into the file as its
// "Description" text. On failure returns false with libpng's reason in error; throws
// std::bad_alloc when libpng runs out of memory.
bool writePng(std::FILE* out, int width, int height, const std::vector<unsigned char>& rgbaBottomRowFirst,
              const std::string& caption, std::string& error);
