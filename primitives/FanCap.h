#pragma once
// The disc that closes the cylinder at both ends and the cone at its base: a fan of one triangle
// a sector about the centre, in the plane y = 0 of the caller's frame. Its rim is stepped afresh
// from (radius, 0), like the lowest rim of either body, so cap and body meet bit for bit.

enum class CapFacing {
    Up,    // +Y: the cylinder's top
    Down,  // -Y: the cylinder's bottom and the cone's base
};

// The cap's triangles, counter-clockwise seen from the side it faces, each after the normal
// (0, 1, 0) or (0, -1, 0).
void drawFanCap(int sectors, float radius, CapFacing facing);

// Lines `length` long from the centre and from both rim points of every sector, straight out
// along the side the cap faces.
void drawFanCapNormals(int sectors, float radius, float length, CapFacing facing);
