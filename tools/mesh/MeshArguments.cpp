/*
 * Turns the words after the program name into a trace request, a help flag or an error text, and
 * prints nothing itself. parseArguments checks the words from left to right and returns at the
 * first one that does not fit, so the message names the earliest problem. Failures are built by
 * failure, which sets the error text and leaves the rest of the result at its defaults; a caller
 * must therefore look at the error before using the request.
 */
#include "MeshArguments.h"

#include <cctype>

const char* const kUsage = "usage: gaveron-mesh trace SHAPE PASS [SEGMENTS_X SEGMENTS_Y]";

namespace {

const char* const kShapeNames[] = {"cube", "cylinder", "cone", "sphere", "torus"};

ParsedArguments failure(std::string message) {
    ParsedArguments parsed;
    parsed.error = std::move(message);
    return parsed;
}

std::string quoted(const std::string& word) { return "'" + word + "'"; }

}  // namespace

bool isShapeName(const std::string& word) {
    for (const char* name : kShapeNames) {
        if (word == name) return true;
    }
    return false;
}

// The whole word must be a decimal integer with at most one sign: "+7", "-0" and "007" pass, while
// "", "-", "4x" and " 4" give nullopt.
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
        // std::isdigit is undefined for negative values other than EOF, which a plain char outside
        // ASCII can be, hence the unsigned char.
        const unsigned char digit = static_cast<unsigned char>(word[position]);
        if (!std::isdigit(digit)) return std::nullopt;
        magnitude = magnitude * 10 + (digit - '0');
        if (magnitude > kMaxSegmentCount) return std::nullopt;  // stops before it can overflow
    }
    const long value = negative ? -magnitude : magnitude;
    if (value < kMinSegmentCount || value > kMaxSegmentCount) return std::nullopt;
    return static_cast<int>(value);
}

ParsedArguments parseArguments(const std::vector<std::string>& words) {
    if (words.empty()) return failure("missing command");
    const std::string& command = words[0];
    if (command == "--help" || command == "-h") {
        if (words.size() > 1) return failure("unexpected argument " + quoted(words[1]));
        ParsedArguments parsed;
        parsed.showHelp = true;
        return parsed;
    }
    if (command != "trace") return failure("unknown command " + quoted(command));

    if (words.size() < 2) return failure("missing SHAPE");
    // Both counts start at the default, so a command line that stops after PASS is complete.
    TraceRequest request{words[1], MeshPass::Draw, kDefaultSegmentCount, kDefaultSegmentCount};
    if (!isShapeName(request.shape)) {
        return failure("unknown shape " + quoted(request.shape) + " (expected cube, cylinder, cone, sphere or torus)");
    }
    if (words.size() < 3) return failure("missing PASS");
    if (words[2] == "draw") {
        request.pass = MeshPass::Draw;
    } else if (words[2] == "normals") {
        request.pass = MeshPass::Normals;
    } else {
        return failure("unknown pass " + quoted(words[2]) + " (expected draw or normals)");
    }
    // The counts come as a pair: "trace cube draw 5" gets past index 3, then fails at index 4 with
    // "missing SEGMENTS_Y".
    if (words.size() > 3) {
        const char* const countNames[] = {"SEGMENTS_X", "SEGMENTS_Y"};
        int* const counts[] = {&request.segmentsX, &request.segmentsY};
        for (int i = 0; i < 2; ++i) {
            const std::size_t index = 3 + i;
            if (index >= words.size()) return failure(std::string("missing ") + countNames[i]);
            const std::optional<int> count = parseSegmentCount(words[index]);
            if (!count) {
                return failure(std::string("bad ") + countNames[i] + " " + quoted(words[index]) +
                               " (expected an integer from -1000 to 1000)");
            }
            *counts[i] = *count;
        }
    }
    // Checked last, so a bad count is reported before a surplus word.
    if (words.size() > 5) return failure("unexpected argument " + quoted(words[5]));
    ParsedArguments parsed;
    parsed.trace = request;
    return parsed;
}
