#pragma once
// The file formats a primitive is written in, as one table (Formats.cpp): each row a format's
// name, extension, media type, whether it is text or binary, what it keeps of what the primitive
// sends, the words its command's help says it in, and its writer, behind one signature. The
// command line makes its export commands from the rows, the page its download buttons, the
// benchmarks and the tests their cases; a format is its row and its writer (FormatWriters.h).
#include <cstddef>
#include <cstdint>
#include <string>

#include "MeshSource.h"
#include "OutputBuffer.h"

// How an export's corners share the vertices it writes. PerCorner, the default: each corner sent
// is a vertex of its own, streamed as the primitive draws. Indexed: each distinct vertex is
// written once and the triangles index it, losslessly (expanding the indices gives the
// per-corner file's triangles, bit for bit, degenerate ones included). Welded: positions within
// the tolerance are joined as the statistics join them (PointWelding.h), each point written as
// the first position sent of those joined, indexed where the format has indices, without
// normals; a triangle with two corners in one point is dropped, and a weld that drops every one
// is refused (WeldOutcome). Both go over the primitive once to fill a table of its distinct values
// (SharedMesh.h), some 30 to 75 bytes a triangle.

struct VertexSharing {
    enum class Kind { PerCorner, Indexed, Welded };
    Kind kind = Kind::PerCorner;
    double tolerance = 0.0;  // Welded: from kWeldToleranceMin to kWeldToleranceMax (PointWelding.h)
};

// Where a file puts the model (PlacedSource.h): turned so that its +Y is +Z, for readers whose up
// is Z (slicers), and each coordinate times a scale, for a unit length. Without them, as sent.
struct Placement {
    bool zUp = false;
    double scale = 1.0;

    bool moves() const { return zUp || scale != 1.0; }
};

// What an export is asked for besides the primitive.
struct ExportOptions {
    bool normalLines = false;  // the normal lines too, in the formats that keep them
    VertexSharing sharing;
    Placement placement;  // a weld joins the model's positions, in its own units, before they are placed
};

// What a weld joined and dropped, for the line the command prints, and what a format left out.
struct WeldOutcome {
    std::uint64_t positions = 0;         // the distinct positions sent, equal as numbers one
    std::uint64_t points = 0;            // the points written: those a kept triangle uses
    std::uint64_t droppedTriangles = 0;  // triangles with two corners in one point
    double largestMove = 0.0;            // the farthest a position is from its point
    // Not welded: the triangles with two corners at one place that a format whose triangles
    // have three vertices (3MF) left out.
    std::uint64_t leftOut = 0;
    // "" unless the weld left no triangle of those drawn: then what PointWelding.h's
    // weldLeftNothing says, and the export writes nothing
    std::string leftNothing;
};

// Writes the source in a format with the options into out: "" when written (a failed write shows
// in out), else why not, the file then incomplete or empty; what a weld joined and dropped goes
// to weld.
using MeshWriter = std::string (*)(const MeshSource& source, const ExportOptions& options, OutputBuffer& out,
                                   WeldOutcome& weld);

enum class FormatData { Text, Binary };

// How a format's triangles reach their vertices. None: each triangle holds its corners (Indexed
// writes as PerCorner). Optional: per corner unless asked for indices (--indexed). Always: every
// file indexed (PerCorner writes as Indexed).
enum class FormatIndices { None, Optional, Always };

// Which way a format's files may stand. Either: as sent (+Y up, the viewer's) or turned Z-up.
// YByDefinition: the format's up is +Y (glTF), and its readers turn a file for a Z-up scene
// themselves; a file turned Z-up would lie on its side there.
enum class FormatUp { Either, YByDefinition };

// What one unit of a format's coordinates is. Unstated: the format says nothing, and the programs
// that print from it take a millimetre (STL, OBJ, PLY). Millimetre: stated in the file (3MF).
// Metre: the format's by definition (glTF).
enum class FormatUnit { Unstated, Millimetre, Metre };

// What a format's command says of it, each a phrase its help is made from.
struct FormatWords {
    const char* summary;      // the command's paragraph, from the verb on: "writes a Wavefront OBJ of ..."
    const char* normalLines;  // how it holds the normal lines, "as l elements of a second object"; or nullptr
    const char* indexed;      // what --indexed writes, "each distinct position ... once ..."; or nullptr
    const char* welded;       // what --weld writes of the points, "each point written once as a v line ..."
};

struct MeshFormat {
    const char* name;       // the command's: "gltf"
    const char* extension;  // the file's, without the point: "glb"
    const char* mediaType;  // "model/gltf-binary"
    FormatData data;
    // what it keeps of what the primitive sends, besides the triangles
    bool normals;      // each corner's normal, as sent
    bool normalLines;  // the normal lines, when asked for
    FormatIndices indices;
    FormatUp up;
    FormatUnit unit;
    FormatWords words;  // normalLines where it keeps them, indexed where its indices are Optional
    MeshWriter write;
};

// The rows, in the order the commands and the page's buttons list them.
struct MeshFormatList {
    const MeshFormat* rows;
    std::size_t count;

    const MeshFormat* begin() const { return rows; }
    const MeshFormat* end() const { return rows + count; }
    std::size_t size() const { return count; }
};

extern const MeshFormatList kMeshFormats;

// The row whose name is name, or nullptr.
const MeshFormat* meshFormatNamed(const std::string& name);

// The smallest and largest length a model unit may be given, in millimetres.
constexpr double kUnitMillimetresMin = 0.001;
constexpr double kUnitMillimetresMax = 10000.0;

// The placement of a file of the format with the model turned Z-up or not and one model unit
// unitMillimetres long (0: not given, the coordinates as sent): the scale that puts that length
// in the format's unit, a millimetre where it states none.
Placement placementFor(const MeshFormat& format, bool zUp, double unitMillimetres);
