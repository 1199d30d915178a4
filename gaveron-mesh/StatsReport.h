#pragma once
// The figures of MeshStats for a reader: aligned "label  value" lines, or one JSON object, both
// written from one table of the figures in their order.
#include <cstdio>

#include "MeshSource.h"
#include "MeshStats.h"

void writeStatsText(const MeshLabel& mesh, const MeshStats& stats, std::FILE* out);
void writeStatsJson(const MeshLabel& mesh, const MeshStats& stats, std::FILE* out);
