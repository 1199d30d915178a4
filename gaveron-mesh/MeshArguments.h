#pragma once
// The words and options of gaveron-mesh's commands, each with the parser that reads it into a
// MeshRequest; the commands themselves list them (main.cpp).
#include <optional>
#include <string>

#include "CommandLine.h"

constexpr int kMinSegmentCount = -1000;
constexpr int kMaxSegmentCount = 1000;

extern const WordSpec kShapeWord;      // SHAPE: a name from the primitive catalog
extern const WordSpec kPassWord;       // PASS: draw or normals
extern const WordSpec kSegmentsXWord;  // SEGMENTS_X and SEGMENTS_Y, optional together
extern const WordSpec kSegmentsYWord;

extern const OptionSpec kNormalsOption;      // --normals: the normal lines as well
extern const OptionSpec kGltfNormalsOption;  // the same for glTF, as a second primitive
extern const OptionSpec kJsonOption;         // --json: the figures as one JSON object

// A segment count: a whole number from kMinSegmentCount to kMaxSegmentCount.
std::optional<int> parseSegmentCount(const std::string& word);
