/*
 * Asks the kernel afresh on each call, so an answer holds only for that moment.
 */
#include "MemoryLimit.h"

#include <sys/mman.h>
#include <sys/resource.h>

namespace {

constexpr int kMemoryLimits[] = {RLIMIT_AS, RLIMIT_DATA};

}  // namespace

bool memoryIsLimited() {
    for (const int resource : kMemoryLimits) {
        rlimit limit{};
        // The soft limit is the one enforced; a getrlimit that fails counts as no limit.
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return true;
    }
    return false;
}

bool roomFor(std::size_t bytes) {
    void* room = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) return false;
    munmap(room, bytes);
    return true;
}
