#pragma once
// Writes a file so that it either appears whole or not at all: the content goes to a temporary
// file beside the destination, which takes the destination's name only once it is complete.
// An existing destination is kept unless replacing it was asked for.
#include <cstdio>
#include <functional>
#include <string>

struct OutputResult {
    bool ok = false;
    std::string error;  // names the path; empty when ok
};

// Calls write with a stream to a temporary file, then gives that file the name path. Without
// replaceExisting an existing path is an error and stays untouched. When write returns false or
// anything fails, the temporary file is removed and path is left as it was.
OutputResult writeFileSafely(const std::string& path, bool replaceExisting,
                             const std::function<bool(std::FILE*)>& write);
