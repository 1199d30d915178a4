#pragma once
// The two counts every figure is taken at; the shapes come from the catalog.
#include "PrimitiveCatalog.h"

constexpr int kBenchmarkCounts[] = {10, 60};  // SegmentsX = SegmentsY
