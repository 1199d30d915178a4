#pragma once
// Binary little-endian PLY of the triangles draw() sends: one vertex (position and normal as
// float) per corner sent, in emission order, and one face per triangle over its own three
// vertices, in the canvas's model space as OBJ is. Not indexed: the normal is that of each
// corner as sent, and corners at the same place may carry different normals. Streamed: a
// counting pass for the header's element counts, then the vertices as the primitive sends them
// again; the faces follow from the count alone.
#include "MeshSource.h"
#include "OutputBuffer.h"

// False when a write fails, the vertex count passes the format's 32-bit indices, or the
// writing pass sends a different number of triangles than the counting pass.
bool writePly(const MeshSource& source, OutputBuffer& out);
