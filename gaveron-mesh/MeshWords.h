#pragma once
// The words and options of gaveron-mesh's commands other than render's (RenderArguments.h),
// each with how it is read: the primitive, the pass and the counts, stats' options and the
// options of a format's export command.
#include <optional>
#include <string>
#include <vector>

#include "CommandTable.h"
#include "MeshRequests.h"

struct MeshFormat;

constexpr int kMinSegmentCount = -1000;
constexpr int kMaxSegmentCount = 1000;

extern const WordReader<const PrimitiveKind*> kShapeWord;  // SHAPE: a name from the primitive catalog
extern const WordReader<glrecorder::Pass> kPassWord;       // PASS: draw or normals
extern const WordReader<int> kSegmentsXWord;               // SEGMENTS_X and SEGMENTS_Y, optional together
extern const WordReader<int> kSegmentsYWord;

extern const OptionEntry kJsonOption;  // --json: the figures as one JSON object
extern const OptionReader<double>
    kStatsWeldOption;  // --weld TOL for stats: its figures with positions within TOL joined

// The options of a format's export command, made from its row (Formats.h): --normals where it
// keeps the normal lines, --indexed where its indices are optional, --weld TOL, --up y|z where it
// may stand either way, --unit-mm MM, each with what that format writes. Options of two formats
// whose help reads the same are one option.
std::vector<OptionBinding<ExportRequest>> exportOptionsOf(const MeshFormat& format);

// A segment count: a whole number from kMinSegmentCount to kMaxSegmentCount.
std::optional<int> parseSegmentCount(const std::string& word);
