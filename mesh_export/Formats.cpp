// The table of formats: a row a format, each with its writer (FormatWriters.h).
#include "Formats.h"

#include <iterator>

#include "FormatWriters.h"

namespace {

// What --indexed writes where the file stores each vertex's position and normal as it stores
// them, and --weld where it has indices, a point's position alone.
constexpr const char* kStoredVertexIndexed =
    "each distinct vertex once, its position and normal as the file stores them, and the triangles indexed";
// The welded phrase of the glTF, PLY and 3MF rows; OBJ and STL word their own, one for its v
// lines, the other for having no indices.
constexpr const char* kIndexedPoints =
    "each point written once, its position alone (the corners of one point do not share a normal), and the "
    "triangles indexed";

// The initialisers fill MeshFormat in its declared order: the two flags are normals, then
// normalLines, and swapping them would still compile. A row whose normalLines flag is false has
// nullptr for that phrase, and a row whose indices are not Optional (STL's None, 3MF's Always) has
// nullptr for the indexed one. The rows' order is the order in which they are listed.
constexpr MeshFormat kRows[] = {
    {"obj",
     "obj",
     "model/obj",
     FormatData::Text,
     true,
     true,
     FormatIndices::Optional,
     FormatUp::Either,
     FormatUnit::Unstated,
     {"writes a Wavefront OBJ of exactly the triangles draw() emits, in the viewer's model space: one v and vn line "
      "per vertex sent, in order, one f line per triangle; with --indexed, each distinct position and normal once; "
      "with --weld, the points and the triangles kept",
      "as l elements of a second object",
      "each distinct position and each distinct normal once, bit for bit as sent, and the faces indexed",
      "each point written once as a v line and the faces indexed, without vn lines (the corners of one point do "
      "not share a normal, and readers take a v line a vn line or split the points)"},
     writeObj},
    {"stl",
     "stl",
     "model/stl",
     FormatData::Binary,
     false,
     false,
     FormatIndices::None,
     FormatUp::Either,
     FormatUnit::Unstated,
     {"writes a binary STL of the same triangles (single precision), each facet's normal from its corners in the "
      "order sent; with --weld, the triangles kept, their corners moved to their points",
      nullptr, nullptr, "each kept facet written with its corners' points, as the format has no indices"},
     writeStl},
    {"gltf",
     "glb",
     "model/gltf-binary",
     FormatData::Binary,
     true,
     true,
     FormatIndices::Optional,
     FormatUp::YByDefinition,
     FormatUnit::Metre,
     {"writes a binary glTF 2.0 file (GLB) of the same triangles: positions and normals as float32, in order, a "
      "grey material; a vertex sent with the zero normal gets its triangle's unit normal, as glTF wants "
      "unit normals; with --indexed, each distinct vertex once and 32-bit indices; with --weld, the points' "
      "positions alone and the kept triangles' indices; it stands Y-up and in metres, as glTF does by definition "
      "(its readers turn it for a Z-up scene)",
      "as a second primitive of mode LINES", kStoredVertexIndexed, kIndexedPoints},
     writeGltf},
    {"ply",
     "ply",
     "application/octet-stream",
     FormatData::Binary,
     true,
     false,
     FormatIndices::Optional,
     FormatUp::Either,
     FormatUnit::Unstated,
     {"writes a binary little-endian PLY file of the same triangles: one vertex (position and normal as floats) per "
      "vertex sent, in order, one face per triangle; with --indexed, each distinct vertex once; with --weld, the "
      "points (x y z alone) and the kept triangles' faces",
      nullptr, kStoredVertexIndexed, kIndexedPoints},
     writePly},
    {"3mf",
     "3mf",
     "model/3mf",
     FormatData::Binary,
     false,
     false,
     FormatIndices::Always,
     FormatUp::Either,
     FormatUnit::Millimetre,
     {"writes a 3MF package (a zip archive) of the same triangles in millimetres, the format slicers open: each "
      "distinct position once, coordinates that read back to the doubles sent, the triangles indexed (one with two "
      "corners at one place left out, and said); with --weld, the points and the kept triangles",
      nullptr, nullptr, kIndexedPoints},
     writeThreeMf},
};

}  // namespace

// A view of kRows, which has static storage, so pointers to its rows stay valid for the whole run.
// The count is taken from the array, so a new row needs no number changed here.
const MeshFormatList kMeshFormats{kRows, std::size(kRows)};

Placement placementFor(const MeshFormat& format, bool zUp, double unitMillimetres) {
    Placement placement;
    // A Z-up request is quietly dropped for glTF, whose row is YByDefinition; the other rows take
    // it as asked.
    placement.zUp = zUp && format.up == FormatUp::Either;
    // Zero, a negative value or NaN fails this test and leaves the scale at 1. The range of a
    // given length is not checked here.
    if (unitMillimetres > 0.0) {
        switch (format.unit) {
            case FormatUnit::Unstated:
            case FormatUnit::Millimetre:
                placement.scale = unitMillimetres;
                break;
            case FormatUnit::Metre:
                // A unit 25.4 mm long gives 25.4 / 1000 = 0.0254 here, against a scale of 25.4 in
                // the cases above.
                placement.scale = unitMillimetres / 1000.0;
                break;
        }
    }
    return placement;
}

// Goes through the rows in order and compares the whole name, case included, so "gltf" finds its
// row and the extension "glb" does not. The result points into the table and is not the caller's
// to free.
const MeshFormat* meshFormatNamed(const std::string& name) {
    for (const MeshFormat& format : kMeshFormats) {
        if (name == format.name) return &format;
    }
    return nullptr;
}
