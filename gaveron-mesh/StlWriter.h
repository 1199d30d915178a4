#pragma once
// Binary STL of a captured mesh's triangles, in emission order. The format holds single
// precision, so every coordinate is rounded to the nearest float; the facet normal is the unit
// normal of the triangle's corners (zero for a triangle without area), little-endian throughout.
#include <cstdio>

#include "ModelMesh.h"

// False when the stream reports a write error or the mesh has more triangles than the format's
// 32-bit count can hold.
bool writeStl(const ModelMesh& mesh, std::FILE* out);
