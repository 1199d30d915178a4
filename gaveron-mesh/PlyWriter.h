#pragma once
// Binary little-endian PLY of the triangles draw() sends: one vertex (position and normal as
// float) per corner sent, in emission order, and one face per triangle over its own three
// vertices, in the canvas's model space as OBJ is. Not indexed: the normal is that of each
// corner as sent, and corners at the same place may carry different normals. Streamed: a
// counting pass for the header's element counts, then the vertices as the primitive sends them
// again; the faces follow from the count alone.
#include <string>

#include "MeshSource.h"
#include "OutputBuffer.h"

// "" when written (a failed write shows in out), else why not: more vertices than 32-bit indices
// can number, or a writing pass that sent a different number of triangles than the counting pass.
std::string writePly(const MeshSource& source, OutputBuffer& out);
