// Checks that a replayed recording sends exactly the calls gaveron-mesh printed: the replay is
// recorded with the call recorder and compared line by line with the trace text.
#include <cstdio>
#include <string>

#include "BenchmarkShapes.h"
#include "GlRecorder.h"
#include "RecordedStream.h"

namespace {

// Returns the command's whole output unparsed, or an empty string when the pipe cannot be opened;
// main() counts empty text as a difference.
std::string traceText(const std::string& command) {
    std::string text;
    std::FILE* trace = popen(command.c_str(), "r");
    if (!trace) return text;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, trace)) > 0) text.append(buffer, got);
    pclose(trace);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string meshTool = argc > 1 ? argv[1] : GAVERON_MESH_TOOL;
    int failures = 0;
    for (const PrimitiveKind& named : kPrimitiveKinds) {
        for (const char* pass : {"draw", "normals"}) {
            for (const int segments : kBenchmarkCounts) {
                const RecordedStream stream = RecordedStream::fromMeshTrace(meshTool, named.name, pass, segments,
                                                                            segments);
                // The tool runs a second time for the raw text, so the comparison does not depend
                // on the parser that built the stream.
                const std::string expected = traceText("'" + meshTool + "' trace " + named.name + " " + pass + " " +
                                                       std::to_string(segments) + " " + std::to_string(segments));
                // A new scope for each combination, opened once the stream is loaded, keeps one
                // replay's calls out of the next comparison.
                const glrecorder::RecordingScope recording(glrecorder::Mode::Record);
                stream.replay();
                std::string replayed;
                for (const std::string& line : recording.lines()) replayed += line + '\n';
                // The two emptiness tests matter when the tool fails: the replay and the expected
                // text are then both empty and would compare equal.
                const bool same = stream.error().empty() && !expected.empty() && replayed == expected;
                std::printf("%s %s %s %d: %zu calls\n", same ? "same" : "DIFFERENT", named.name, pass, segments,
                            recording.calls().size());
                if (!same) ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
