#pragma once
// The figures of MeshStats, gathered while the primitive draws: one pass measures each triangle
// and corner as it comes and numbers the distinct positions, keeping only those and one number
// a corner; the welding, the edges and the counts follow from them. Some 40 bytes a triangle
// for the primitives' meshes, where a position is shared by four to six corners.
#include "MeshSource.h"
#include "MeshStats.h"

MeshStats measureStats(const MeshSource& source, double weldTolerance = kDefaultWeldTolerance);
