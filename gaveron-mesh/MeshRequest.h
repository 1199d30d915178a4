#pragma once
// Everything a gaveron-mesh command line can ask for, filled in word by word by the parsers of
// the command's words and options (MeshArguments.h) and read by the command that runs.
#include <string>

#include "PrimitiveCatalog.h"
#include "RenderRequest.h"

constexpr int kDefaultSegmentCount = 10;

enum class MeshPass { Draw, Normals };

struct MeshRequest {
    const PrimitiveKind* shape = nullptr;  // SHAPE
    MeshPass pass = MeshPass::Draw;        // PASS (trace)
    int segmentsX = kDefaultSegmentCount;  // SEGMENTS_X
    int segmentsY = kDefaultSegmentCount;  // SEGMENTS_Y
    bool normalLines = false;              // --normals (obj): the normal lines as well
    bool json = false;                     // --json (stats)
    std::string outputPath;                // -o FILE; empty: standard output, as "-" is
    bool force = false;                    // --force: an existing FILE may be replaced
    bool outputIsFile = false;             // set once the output is open: it is a file made or replaced
    RenderRequest picture;                 // render: the panel's settings, the size and the colouring
};
