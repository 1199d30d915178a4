#pragma once
// Counts calls of malloc and its relatives in the whole process (every thread), so a benchmark
// can report how many heap allocations one frame or one pass costs. Linking
// AllocationCounter.cpp replaces the allocation functions for the program.
#include <cstddef>

std::size_t heapAllocationCount();
