#pragma once
// Binary glTF 2.0 (GLB) of the triangles draw() sends: one mesh of one non-indexed TRIANGLES
// primitive, POSITION and NORMAL interleaved as float32, in emission order, in the canvas's
// model space, with a plain grey material; with normal lines, a second primitive of mode LINES
// and a red material. Streamed: a counting pass gives the lengths and the exact bounds that the
// JSON chunk states before the binary chunk, then the vertices are written as they are sent.
//
// glTF requires a NORMAL of unit length. A corner sent with the zero normal (the cone's apex)
// gets its triangle's facet normal instead, or +Z, GL's initial normal, when the triangle has no
// area either. With nothing drawn the file holds an empty scene and no buffer.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "MeshSource.h"
#include "OutputBuffer.h"

// "" when written (a failed write shows in out), else why not: a file past the format's 4 GiB,
// or a writing pass that sent a different number of triangles or lines than the counting pass.
std::string writeGltf(const MeshSource& source, bool withNormalLines, OutputBuffer& out);

// The normal written for a corner whose normal was sent as n, in a triangle with corners a, b, c.
glm::vec3 gltfNormal(const glm::dvec3& n, const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c);
