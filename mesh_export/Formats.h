#pragma once
// The formats a primitive is written in, and what they read it from: a MeshSource (a
// primitive's drawing routines run through the call interpreter: ShapeSource.cpp), an
// OutputBuffer on the way to the stream (OutputBuffer.cpp), and a writer for each format
// (ObjWriter.cpp, StlWriter.cpp, GltfWriter.cpp, PlyWriter.cpp), each streamed as the primitive
// draws, or indexed or welded from a table of the mesh's vertices (SharedMesh.h); and the trace, the text of the calls
// themselves (TraceWriter.cpp). What the writers share is in FormatParts.h.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "GeometrySink.h"
#include "GlCall.h"
#include "PrimitiveCatalog.h"
#include "Shape.h"

// Something that draws the same triangles and normal lines every time it is asked, so an export
// can go over it more than once: first to count, then to write. What it draws reaches the sink
// as the call interpreter hands it on: each triangle of draw() with the normal current at each
// corner, each line of drawNormal(), in the canvas's model space and in the order sent.

struct MeshLabel {
    const PrimitiveKind& kind;  // its name, "torus", heads the files; its surface is what stats measures against
    int segmentsX;
    int segmentsY;
};

class MeshSource {
public:
    virtual ~MeshSource() = default;
    virtual MeshLabel label() const = 0;
    virtual void sendTriangles(glrecorder::GeometrySink& sink) const = 0;  // what draw() sends
    virtual void sendLines(glrecorder::GeometrySink& sink) const = 0;      // what drawNormal() sends
};

// A primitive as a MeshSource: each request runs its draw() or drawNormal() through the call
// interpreter, which hands the geometry on as the calls are made; nothing of the stream is kept.

class ShapeSource : public MeshSource {
public:
    // shape draws what kind names: the kind's instance in a PrimitiveSet, or a stand-in.
    ShapeSource(Shape& shape, const PrimitiveKind& kind, int segmentsX, int segmentsY);

    MeshLabel label() const override { return {m_kind, m_segmentsX, m_segmentsY}; }
    void sendTriangles(glrecorder::GeometrySink& sink) const override;
    void sendLines(glrecorder::GeometrySink& sink) const override;

private:
    Shape& m_shape;
    const PrimitiveKind& m_kind;
    int m_segmentsX;
    int m_segmentsY;
};

// The bytes of an export on their way to a stream: collected in one large buffer and handed on
// a megabyte at a time, so that the stream's buffering, locking and system calls are paid once
// a megabyte rather than once a number. After a failed write the rest is dropped and failed()
// stays true.

class OutputBuffer {
public:
    static constexpr std::size_t kCapacity = std::size_t{1} << 20;

    explicit OutputBuffer(std::FILE* out);
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    ~OutputBuffer() = default;  // what was not flushed is lost: a caller that succeeds flushes

    // Room for size bytes (at most kCapacity): write them from the pointer returned, then hand
    // the end of what was written to commit.
    char* room(std::size_t size) {
        if (kCapacity - m_used < size) drain();
        return m_data.get() + m_used;
    }
    void commit(const char* end) { m_used = static_cast<std::size_t>(end - m_data.get()); }

    void append(const void* bytes, std::size_t size);
    void append(const char* text);

    // Hands everything collected to the stream and flushes it; false when any write failed.
    bool flush();

    bool failed() const { return m_error != 0; }

private:
    void drain();

    std::FILE* m_out;
    std::unique_ptr<char[]> m_data;
    std::size_t m_used = 0;
    int m_error = 0;  // the errno of the first failed write, 0 while none failed
};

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

// What a weld joined and dropped, for the line the command prints.
struct WeldOutcome {
    std::uint64_t positions = 0;         // the distinct positions sent, equal as numbers one
    std::uint64_t points = 0;            // the points written: those a kept triangle uses
    std::uint64_t droppedTriangles = 0;  // triangles with two corners in one point
    double largestMove = 0.0;            // the farthest a position is from its point
    // "" unless the weld left no triangle of those drawn: then what PointWelding.h's
    // weldLeftNothing says, and the export writes nothing
    std::string leftNothing;
};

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

// "" when written (a failed write shows in out), else why not: a pass that sent a different
// number of triangles or lines than the counting pass.
std::string writeObj(const MeshSource& source, bool withNormalLines, OutputBuffer& out);
std::string writeObj(const MeshSource& source, bool withNormalLines, const VertexSharing& sharing, OutputBuffer& out,
                     WeldOutcome& weld);

// Binary STL of the triangles draw() sends, in emission order, streamed: a counting pass for the
// header's triangle count, then the facets as the primitive sends them again. The format holds
// single precision, so every coordinate is rounded to the nearest float; the facet normal is the
// unit normal of the triangle's corners (zero for a triangle without area), little-endian
// throughout.

// STL has no indices: welded, each kept facet has its corners' points' coordinates, and its
// normal from them; Indexed is PerCorner.

// "" when written (a failed write shows in out), else why not: more triangles than the format's
// 32-bit count holds, or a second pass that sent a different number than the first.
std::string writeStl(const MeshSource& source, OutputBuffer& out);
std::string writeStl(const MeshSource& source, const VertexSharing& sharing, OutputBuffer& out, WeldOutcome& weld);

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

// "" when written (a failed write shows in out), else why not: a file past the format's 4 GiB,
// or a writing pass that sent a different number of triangles or lines than the counting pass.
std::string writeGltf(const MeshSource& source, bool withNormalLines, OutputBuffer& out);
std::string writeGltf(const MeshSource& source, bool withNormalLines, const VertexSharing& sharing, OutputBuffer& out,
                      WeldOutcome& weld);

// The normal written for a corner whose normal was sent as n, in a triangle with corners a, b, c.
glm::vec3 gltfNormal(const glm::dvec3& n, const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c);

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

// "" when written (a failed write shows in out), else why not: more vertices than 32-bit indices
// can number, or a writing pass that sent a different number of triangles than the counting pass.
std::string writePly(const MeshSource& source, OutputBuffer& out);
std::string writePly(const MeshSource& source, const VertexSharing& sharing, OutputBuffer& out, WeldOutcome& weld);

// The text form of the GL calls one pass of a primitive makes (CallText.h: one call a line), each
// written as the primitive makes it; nothing of the stream is kept.

enum class DrawingPass { Surface, NormalLines };  // draw(), drawNormal()

// One call's line.
void writeCallLine(const glrecorder::Call& call, OutputBuffer& out);

// False when a write fails.
bool writeTrace(Shape& shape, DrawingPass pass, int segmentsX, int segmentsY, OutputBuffer& out);
