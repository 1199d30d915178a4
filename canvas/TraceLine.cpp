#include "TraceLine.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

bool traceEnded = false;

}  // namespace

void traceLine(const char* format, ...) {
    if (traceEnded) return;
    std::va_list arguments;
    va_start(arguments, format);
    const int written = std::vprintf(format, arguments);
    va_end(arguments);
    // the line leaves now, whatever the stream's buffering; a failed write marks the stream
    if (written >= 0 && std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
    const int reason = errno;
    traceEnded = true;
    std::fprintf(stderr, "gaveron: cannot write the trace to standard output: %s; no more trace lines\n",
                 std::strerror(reason));
}
