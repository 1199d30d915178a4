// For the page's allocation test only: malloc and its relatives counted, each forwarding to
// emscripten's dlmalloc under its builtin names, linked into a variant of the page that the
// test reads the count from (gaveron_allocation_count). The product page links none of this.
#include <emscripten/emscripten.h>

#include <malloc.h>
#include <cerrno>
#include <cstddef>
#include <cstring>

extern "C" {
void* emscripten_builtin_malloc(std::size_t size);
void emscripten_builtin_free(void* pointer);
void* emscripten_builtin_memalign(std::size_t alignment, std::size_t size);
}

namespace {

// Every call that asks the heap for memory, whether or not it succeeds; the page is one thread.
unsigned long allocations = 0;

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    ++allocations;
    return emscripten_builtin_malloc(size);
}

void free(void* pointer) { emscripten_builtin_free(pointer); }

void* calloc(std::size_t count, std::size_t size) {
    ++allocations;
    if (size != 0 && count > static_cast<std::size_t>(-1) / size) return nullptr;
    void* block = emscripten_builtin_malloc(count * size);
    if (block) std::memset(block, 0, count * size);
    return block;
}

// Moved to a new block each time: dlmalloc's in-place growth is not reachable by its builtin
// names, and the test counts the call, not where the block lands.
void* realloc(void* pointer, std::size_t size) {
    ++allocations;
    if (!pointer) return emscripten_builtin_malloc(size);
    if (size == 0) {
        emscripten_builtin_free(pointer);
        return nullptr;
    }
    void* block = emscripten_builtin_malloc(size);
    if (!block) return nullptr;
    const std::size_t old = malloc_usable_size(pointer);
    std::memcpy(block, pointer, old < size ? old : size);
    emscripten_builtin_free(pointer);
    return block;
}

void* memalign(std::size_t alignment, std::size_t size) {
    ++allocations;
    return emscripten_builtin_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    ++allocations;
    return emscripten_builtin_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
    ++allocations;
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* block = emscripten_builtin_memalign(alignment, size);
    if (!block) return ENOMEM;
    *result = block;
    return 0;
}

// How many times the heap has been asked for memory since the page began.
EMSCRIPTEN_KEEPALIVE double gaveron_allocation_count() { return static_cast<double>(allocations); }

// Allocates once and frees, so the test can see that the count moves.
EMSCRIPTEN_KEEPALIVE void gaveron_allocate_once() {
    void* volatile block = malloc(16);
    free(block);
}
}
