#pragma once
// Wavefront OBJ of a captured mesh: one v and one vn line per vertex sent, in emission order,
// and one f line per triangle; optionally the normal lines as l elements of a second object.
#include <cstdio>

#include "ModelMesh.h"

// False when the stream reports a write error.
bool writeObj(const ModelMesh& mesh, bool withNormalLines, std::FILE* out);
