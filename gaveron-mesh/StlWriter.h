#pragma once
// Binary STL of the triangles draw() sends, in emission order, streamed: a counting pass for the
// header's triangle count, then the facets as the primitive sends them again. The format holds
// single precision, so every coordinate is rounded to the nearest float; the facet normal is the
// unit normal of the triangle's corners (zero for a triangle without area), little-endian
// throughout.
#include <string>

#include "MeshSource.h"
#include "OutputBuffer.h"

// "" when written (a failed write shows in out), else why not: more triangles than the format's
// 32-bit count holds, or a second pass that sent a different number than the first.
std::string writeStl(const MeshSource& source, OutputBuffer& out);
