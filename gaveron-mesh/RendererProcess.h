#pragma once
// Runs gaveron-render, the program that draws the canvas's frame offscreen, and collects the
// picture it writes. It lives at a fixed place relative to gaveron-mesh (libexec/gaveron beside
// bin, in the build tree as where it is installed) and is started with a fixed list of words,
// no shell and no search path.
#include <string>
#include <vector>

struct RendererRun {
    bool ok = false;
    std::vector<unsigned char> output;  // what the renderer wrote to standard output
    std::string error;                  // why not ok; empty when the renderer said why itself
};

// The renderer's path, found from this program's own.
std::string rendererPath();

// Runs the renderer with these arguments, the bytes of input on its standard input, and its
// standard error passed through.
RendererRun runRenderer(const std::vector<std::string>& arguments, const std::vector<unsigned char>& input);
