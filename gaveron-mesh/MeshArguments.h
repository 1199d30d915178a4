#pragma once
// The command line of gaveron-mesh, checked word by word.
#include <optional>
#include <string>
#include <vector>

constexpr int kMinSegmentCount = -1000;
constexpr int kMaxSegmentCount = 1000;
constexpr int kDefaultSegmentCount = 10;

enum class MeshPass { Draw, Normals };

struct TraceRequest {
    std::string shape;
    MeshPass pass;
    int segmentsX;
    int segmentsY;
};

enum class ExportFormat { Obj, Stl, Stats };

// obj, stl and stats: what is drawn, as a file or as figures.
struct ExportRequest {
    ExportFormat format;
    std::string shape;
    int segmentsX = kDefaultSegmentCount;
    int segmentsY = kDefaultSegmentCount;
    std::string outputPath;    // -o FILE; empty: standard output
    bool force = false;        // --force: an existing FILE may be replaced
    bool normalLines = false;  // --normals (obj): the normal lines as well
    bool json = false;         // --json (stats)
};

struct ParsedArguments {
    bool showHelp = false;
    bool listPrimitives = false;  // list: the catalog, one primitive a line
    std::optional<TraceRequest> trace;
    std::optional<ExportRequest> exportRequest;
    std::string error;  // set when the words do not form a command
    std::string usage;  // with an error: the one usage line of the command the words began
};

ParsedArguments parseArguments(const std::vector<std::string>& words);

// A segment count: an optional sign and decimal digits, from -1000 to 1000.
std::optional<int> parseSegmentCount(const std::string& word);

bool isShapeName(const std::string& word);

// The usage lines of every command, for --help.
std::string fullUsage();
