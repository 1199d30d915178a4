#pragma once
// Counts calls of malloc and its relatives in the whole process (every thread), so a benchmark
// or a test can tell how many heap allocations one frame or one pass costs. Linking
// AllocationCounter.cpp replaces the allocation functions for the program, so it cannot be
// linked into a build with sanitizers, which replace them too.
#include <cstddef>

std::size_t heapAllocationCount();
