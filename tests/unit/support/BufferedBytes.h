#pragma once
// What an export writes, caught in memory: the writer gets an OutputBuffer over a memory stream.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "OutputBuffer.h"

namespace testsupport {

struct Written {
    bool ok;  // what the writer returned, and the flush
    std::string bytes;
};

inline Written writtenBytes(const std::function<bool(OutputBuffer&)>& write) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&data, &size);
    bool ok = false;
    {
        OutputBuffer out(stream);
        ok = write(out);
        ok = out.flush() && ok;
    }
    std::fclose(stream);
    Written written{ok, std::string(data, size)};
    std::free(data);
    return written;
}

}  // namespace testsupport
