#include "MeshArguments.h"

#include <cctype>

#include "PrimitiveCatalog.h"

namespace {

// The synopsis of each command, after "usage: gaveron-mesh ".
struct CommandSynopsis {
    const char* command;
    const char* synopsis;
};

const CommandSynopsis kSynopses[] = {
    {"trace", "trace SHAPE PASS [SEGMENTS_X SEGMENTS_Y]"},
    {"obj", "obj SHAPE [SEGMENTS_X SEGMENTS_Y] [--normals] [-o FILE [--force]]"},
    {"stl", "stl SHAPE [SEGMENTS_X SEGMENTS_Y] [-o FILE [--force]]"},
    {"stats", "stats SHAPE [SEGMENTS_X SEGMENTS_Y] [--json]"},
    {"list", "list"},
};

ParsedArguments failure(std::string message) {
    ParsedArguments parsed;
    parsed.error = std::move(message);
    return parsed;
}

std::string quoted(const std::string& word) { return "'" + word + "'"; }

std::string unknownShape(const std::string& word) {
    return "unknown shape " + quoted(word) + " (expected " + primitiveNamesText() + ")";
}

std::string badCount(const char* name, const std::string& word) {
    return std::string("bad ") + name + " " + quoted(word) + " (expected an integer from -1000 to 1000)";
}

// A word that names an option rather than a value: a count may start with a sign.
bool isOption(const std::string& word) {
    return word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1]));
}

struct ExportCommand {
    const char* name;
    ExportFormat format;
    bool writesFile;
};

const ExportCommand kExportCommands[] = {
    {"obj", ExportFormat::Obj, true},
    {"stl", ExportFormat::Stl, true},
    {"stats", ExportFormat::Stats, false},
};

// SHAPE [SEGMENTS_X SEGMENTS_Y] and the options of the command, in any order.
ParsedArguments parseExport(const ExportCommand& command, const std::vector<std::string>& words) {
    ExportRequest request{command.format, "", kDefaultSegmentCount, kDefaultSegmentCount, "", false, false, false};
    std::vector<std::string> positional;
    bool outputGiven = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!isOption(word)) {
            positional.push_back(word);
            continue;
        }
        bool* flag = nullptr;
        if (command.writesFile && (word == "-o" || word == "--output")) {
            if (outputGiven) return failure("option " + quoted(word) + " given twice");
            if (i + 1 >= words.size() || words[i + 1].empty()) return failure("missing FILE after " + quoted(word));
            request.outputPath = words[++i];
            outputGiven = true;
            continue;
        }
        if (command.writesFile && word == "--force") flag = &request.force;
        if (command.format == ExportFormat::Obj && word == "--normals") flag = &request.normalLines;
        if (command.format == ExportFormat::Stats && word == "--json") flag = &request.json;
        if (!flag) return failure("unknown option " + quoted(word) + " for " + command.name);
        if (*flag) return failure("option " + quoted(word) + " given twice");
        *flag = true;
    }
    if (positional.empty()) return failure("missing SHAPE");
    request.shape = positional[0];
    if (!isShapeName(request.shape)) return failure(unknownShape(request.shape));
    if (positional.size() == 2) return failure("missing SEGMENTS_Y");
    if (positional.size() > 3) return failure("unexpected argument " + quoted(positional[3]));
    if (positional.size() == 3) {
        const std::optional<int> x = parseSegmentCount(positional[1]);
        if (!x) return failure(badCount("SEGMENTS_X", positional[1]));
        const std::optional<int> y = parseSegmentCount(positional[2]);
        if (!y) return failure(badCount("SEGMENTS_Y", positional[2]));
        request.segmentsX = *x;
        request.segmentsY = *y;
    }
    if (request.force && !outputGiven) return failure("--force needs -o FILE");
    ParsedArguments parsed;
    parsed.exportRequest = request;
    return parsed;
}

}  // namespace

bool isShapeName(const std::string& word) { return primitiveKindNamed(word) != nullptr; }

std::optional<int> parseSegmentCount(const std::string& word) {
    std::size_t position = 0;
    bool negative = false;
    if (position < word.size() && (word[position] == '-' || word[position] == '+')) {
        negative = word[position] == '-';
        ++position;
    }
    if (position == word.size()) return std::nullopt;
    long magnitude = 0;
    for (; position < word.size(); ++position) {
        const unsigned char digit = static_cast<unsigned char>(word[position]);
        if (!std::isdigit(digit)) return std::nullopt;
        magnitude = magnitude * 10 + (digit - '0');
        if (magnitude > kMaxSegmentCount) return std::nullopt;  // stops before it can overflow
    }
    const long value = negative ? -magnitude : magnitude;
    if (value < kMinSegmentCount || value > kMaxSegmentCount) return std::nullopt;
    return static_cast<int>(value);
}

namespace {

ParsedArguments parseWords(const std::vector<std::string>& words) {
    if (words.empty()) return failure("missing command");
    const std::string& command = words[0];
    if (command == "--help" || command == "-h") {
        if (words.size() > 1) return failure("unexpected argument " + quoted(words[1]));
        ParsedArguments parsed;
        parsed.showHelp = true;
        return parsed;
    }
    if (command == "list") {
        if (words.size() > 1) return failure("unexpected argument " + quoted(words[1]));
        ParsedArguments parsed;
        parsed.listPrimitives = true;
        return parsed;
    }
    for (const ExportCommand& exportCommand : kExportCommands) {
        if (command == exportCommand.name) return parseExport(exportCommand, words);
    }
    if (command != "trace") return failure("unknown command " + quoted(command));

    if (words.size() < 2) return failure("missing SHAPE");
    TraceRequest request{words[1], MeshPass::Draw, kDefaultSegmentCount, kDefaultSegmentCount};
    if (!isShapeName(request.shape)) {
        return failure(unknownShape(request.shape));
    }
    if (words.size() < 3) return failure("missing PASS");
    if (words[2] == "draw") {
        request.pass = MeshPass::Draw;
    } else if (words[2] == "normals") {
        request.pass = MeshPass::Normals;
    } else {
        return failure("unknown pass " + quoted(words[2]) + " (expected draw or normals)");
    }
    if (words.size() > 3) {
        const char* const countNames[] = {"SEGMENTS_X", "SEGMENTS_Y"};
        int* const counts[] = {&request.segmentsX, &request.segmentsY};
        for (int i = 0; i < 2; ++i) {
            const std::size_t index = 3 + i;
            if (index >= words.size()) return failure(std::string("missing ") + countNames[i]);
            const std::optional<int> count = parseSegmentCount(words[index]);
            if (!count) {
                return failure(badCount(countNames[i], words[index]));
            }
            *counts[i] = *count;
        }
    }
    if (words.size() > 5) return failure("unexpected argument " + quoted(words[5]));
    ParsedArguments parsed;
    parsed.trace = request;
    return parsed;
}

}  // namespace

std::string fullUsage() {
    std::string usage;
    for (const CommandSynopsis& line : kSynopses) {
        usage += (usage.empty() ? "usage: gaveron-mesh " : "       gaveron-mesh ") + std::string(line.synopsis) + "\n";
    }
    return usage + "       gaveron-mesh --help";
}

ParsedArguments parseArguments(const std::vector<std::string>& words) {
    ParsedArguments parsed = parseWords(words);
    if (parsed.error.empty()) return parsed;
    parsed.usage = "usage: gaveron-mesh COMMAND ... (COMMAND trace, obj, stl, stats or list; --help describes them)";
    for (const CommandSynopsis& line : kSynopses) {
        if (!words.empty() && words[0] == line.command)
            parsed.usage = std::string("usage: gaveron-mesh ") + line.synopsis;
    }
    return parsed;
}
