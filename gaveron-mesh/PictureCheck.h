#pragma once
// What the offscreen drawing hands back is written out only if it looks like the picture asked
// for: bytes cut short, of another size or not a PNG at all must not leave a file that passes
// for a PNG.
#include <string>
#include <vector>

// "" when bytes are a PNG of width x height as far as its frame shows (the signature, the header
// chunk IHDR first with that size, the end chunk IEND last); otherwise what is wrong, for a
// message. The pixels themselves are not decoded.
std::string pictureProblem(const std::vector<unsigned char>& bytes, int width, int height);
