#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>

namespace {

// Mesa's rasterizer threads allocate too, so the count is shared and atomic.
std::atomic<std::size_t> allocations{0};

void countOne() { allocations.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

std::size_t heapAllocationCount() { return allocations.load(std::memory_order_relaxed); }

// glibc's own entry points behind malloc and its relatives, which the replacements forward to
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
// NOLINTEND(bugprone-reserved-identifier)

void* malloc(std::size_t size) {
    countOne();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    countOne();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    countOne();
    return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    countOne();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    countOne();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    countOne();
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : ENOMEM;
}
}
