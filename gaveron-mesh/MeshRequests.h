#pragma once
// The requests of gaveron-mesh's commands other than render's (RenderRequest.h, render/'s own):
// what trace, an export and stats are asked for, each filled in by its command's words and
// options (MeshWords.h) and read by its run (MeshCommands.cpp).
#include <optional>

#include "PrimitiveCatalog.h"
#include "RecordedPass.h"

constexpr int kDefaultSegmentCount = 10;

// SHAPE [SEGMENTS_X SEGMENTS_Y]: the primitive and its two segment counts.
struct PrimitiveWords {
    const PrimitiveKind* shape = nullptr;
    int segmentsX = kDefaultSegmentCount;
    int segmentsY = kDefaultSegmentCount;
};

// trace SHAPE PASS [SEGMENTS_X SEGMENTS_Y]
struct TraceRequest : PrimitiveWords {
    glrecorder::Pass pass = glrecorder::Pass::Surface;
};

// An export in one format of the table (Formats.h): the options its row gives it.
struct ExportRequest : PrimitiveWords {
    bool normalLines = false;               // --normals (the formats that keep them): the normal lines as well
    bool indexed = false;                   // --indexed (the formats with optional indices): each distinct vertex once
    std::optional<double> weldTolerance;    // --weld TOL: positions within TOL one point
    bool zUp = false;                       // --up z (the formats that may stand either way): +Y turned to +Z
    std::optional<double> unitMillimetres;  // --unit-mm MM: one model unit is MM millimetres
};

// stats SHAPE [SEGMENTS_X SEGMENTS_Y] [--json] [--weld TOL]
struct StatsRequest : PrimitiveWords {
    bool json = false;
    std::optional<double> weldTolerance;  // none: the default tolerance
};
