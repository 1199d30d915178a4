#pragma once
// The writers behind the table of formats (Formats.h), one a format, each with the table's one
// signature (MeshWriter); each writes as the primitive draws, or indexed or welded from a table of
// the mesh's vertices (SharedMesh.h). What they share is in FormatParts.h.
#include <string>

#include <glm/glm.hpp>

#include "Formats.h"

// Wavefront OBJ of the triangles draw() sends: one v and one vn line per vertex sent, in
// emission order, and one f line per triangle; optionally the normal lines as l elements of a
// second object. Streamed: the file lists every position before any normal, so the primitive is
// gone over once to count, once for the v lines and once for the vn lines (and for the normal
// lines once to count and once to write them).
//
// Indexed: each distinct position (its doubles' bits as sent) one v line and each distinct normal
// one vn line, both numbered in the order first sent, and "f p//n p//n p//n". Welded: the v lines
// are the points, in the order a kept triangle first uses them, the faces "f a b c", and no vn
// line: a point's corners disagree on its normal (at the cube's edges, the cone's apex), and
// readers that take one normal a v line (meshio) or keep apart corners whose normals differ
// (trimesh) would refuse the file or open it up at every such point. The normal lines stay as
// they are, with v lines of their own.
//
// Refused: a pass that sent a different number of triangles or lines than the counting pass.
std::string writeObj(const MeshSource& source, const ExportOptions& options, OutputBuffer& out, WeldOutcome& weld);

// Binary STL of the triangles draw() sends, in emission order, streamed: a counting pass for the
// header's triangle count, then the facets as the primitive sends them again. The format holds
// single precision, so every coordinate is rounded to the nearest float; the facet normal is the
// unit normal of the triangle's corners (zero for a triangle without area), little-endian
// throughout. It has no indices: welded, each kept facet has its corners' points' coordinates,
// and its normal from them.
//
// Refused: more triangles than the format's 32-bit count holds, or a second pass that sent a
// different number than the first.
std::string writeStl(const MeshSource& source, const ExportOptions& options, OutputBuffer& out, WeldOutcome& weld);

// Binary glTF 2.0 (GLB) of the triangles draw() sends: one mesh of one non-indexed TRIANGLES
// primitive, POSITION and NORMAL interleaved as float32, in emission order, in the canvas's
// model space, with a plain grey material; with normal lines, a second primitive of mode LINES
// and a red material. Streamed: a counting pass gives the lengths and the exact bounds that the
// JSON chunk states before the binary chunk, then the vertices are written as they are sent.
//
// glTF requires a NORMAL of unit length. A corner sent with the zero normal (the cone's apex)
// gets its triangle's facet normal instead, or +Z, GL's initial normal, when the triangle has no
// area either. With nothing drawn the file holds an empty scene and no buffer.
//
// Indexed: one vertex per distinct position and normal as stored (float32 bits, the normal
// after that substitution), in the order first sent, and an accessor of 32-bit indices in a
// buffer view of its own. Welded: the points' positions alone (a point's corners disagree on
// its normal, at the cube's edges and the cone's apex, so readers shade each facet flat) and
// the indices of the kept triangles. The normal lines stay as they are.
//
// Refused: a file past the format's 4 GiB, or a writing pass that sent a different number of
// triangles or lines than the counting pass.
std::string writeGltf(const MeshSource& source, const ExportOptions& options, OutputBuffer& out, WeldOutcome& weld);

// What glTF gets for a corner sent with a zero normal (in float), which it cannot hold: the
// facet's normal of corners a, b, c, or +Z when the facet has none.
glm::vec3 gltfNormalForZero(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c);

// The normal written for a corner whose normal was sent as n, in a triangle with corners a, b, c
// (inline: it is asked for every corner).
inline glm::vec3 gltfNormal(const glm::dvec3& n, const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
    const glm::vec3 sent(n);
    return sent != glm::vec3(0.0f) ? sent : gltfNormalForZero(a, b, c);
}

// Binary little-endian PLY of the triangles draw() sends: one vertex (position and normal as
// float) per corner sent, in emission order, and one face per triangle over its own three
// vertices, in the canvas's model space as OBJ is. Not indexed: the normal is that of each
// corner as sent, and corners at the same place may carry different normals. Streamed: a
// counting pass for the header's element counts, then the vertices as the primitive sends them
// again; the faces follow from the count alone.
//
// Indexed: one vertex per distinct position and normal as stored (float bits), in the order
// first sent. Welded: one vertex per point, x y z alone (its corners disagree on its normal),
// and the kept triangles' faces over them.
//
// Refused: more vertices than 32-bit indices can number, or a writing pass that sent a
// different number of triangles than the counting pass.
std::string writePly(const MeshSource& source, const ExportOptions& options, OutputBuffer& out, WeldOutcome& weld);

// 3MF, the package slicers open: a zip archive (PackageParts.h) of its content types, its
// relationships and one model part, an object of the triangles draw() sends over its vertices,
// in millimetres, each coordinate the shortest decimal that reads back to the double sent. Always
// indexed: each distinct position sent (its bits) is one vertex, numbered in the order a kept
// triangle first uses it, and a triangle with two corners at one place is left out (a 3MF
// triangle has three vertices; the count goes to weld.leftOut). Welded: the points and the kept
// triangles. No normals (slicers take the facets' from their winding) and no lines. With nothing
// drawn the model holds no object. The model part is made a piece at a time as the archive takes
// it, from the table of the mesh's vertices.
//
// Refused: what the zip library said, when it could not write the archive.
std::string writeThreeMf(const MeshSource& source, const ExportOptions& options, OutputBuffer& out, WeldOutcome& weld);
