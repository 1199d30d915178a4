#pragma once
// Wavefront OBJ of the triangles draw() sends: one v and one vn line per vertex sent, in
// emission order, and one f line per triangle; optionally the normal lines as l elements of a
// second object. Streamed: the file lists every position before any normal, so the primitive is
// gone over once to count, once for the v lines and once for the vn lines (and for the normal
// lines once to count and once to write them).
#include <string>

#include "MeshSource.h"
#include "OutputBuffer.h"

// "" when written (a failed write shows in out), else why not: a pass that sent a different
// number of triangles or lines than the counting pass.
std::string writeObj(const MeshSource& source, bool withNormalLines, OutputBuffer& out);
