#pragma once
// render's picture drawn in a child process (ChildProcess.h): Mesa's llvmpipe ends its process by
// a signal, or leaves it waiting for good, when an allocation fails under a memory limit, and
// such an end is reported here, with status 1, rather than suffered.
#include <string>
#include <vector>

#include "RenderRequest.h"

// What drawOffscreenPicture (OffscreenPicture.h) gives, drawn in a child process: "" when done,
// or why not. Throws std::bad_alloc when the child ran out of memory, and when it crashed or
// stalled under a memory limit (`ulimit -v`, `ulimit -d`): that is how llvmpipe runs out. What the
// child printed (Mesa's own messages) is passed on to standard error, except then.
std::string drawPictureApart(const RenderRequest& request, std::vector<unsigned char>& png, std::string& caption);
