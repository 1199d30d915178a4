#pragma once
// The figures of MeshStats for a reader: aligned "label  value" lines, or one JSON object.
#include <cstdio>

#include "MeshStats.h"
#include "ModelMesh.h"

void writeStatsText(const ModelMesh& mesh, const MeshStats& stats, std::FILE* out);
void writeStatsJson(const ModelMesh& mesh, const MeshStats& stats, std::FILE* out);
