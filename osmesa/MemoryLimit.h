#pragma once
// Whether this process runs under a limit of its memory (`ulimit -v`, `ulimit -d`), and whether
// there is room left under it: Mesa's llvmpipe does not survive an allocation that fails, or
// drops what it could not allocate without a word, so what draws through it asks first.
#include <cstddef>

// The address space (RLIMIT_AS) or the data segment (RLIMIT_DATA, which counts private mappings
// too) has a finite limit.
bool memoryIsLimited();

// Whether `bytes` more of address space and of data could be mapped now: a private writable
// mapping of that size, which both limits count, is made and undone, nothing in it touched.
bool roomFor(std::size_t bytes);
