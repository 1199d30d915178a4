// The limits a gaveron-mesh export is measured against, for one command, shape and counts:
//   generation  the primitive's draw() against an observer that drops every call: what making
//               the calls costs, once;
//   formatting  the export's own writer over the same numbers already in memory, its bytes
//               dropped as they leave the writer's buffer: what turning them into the file costs
//               (taken a chunk of triangles or calls at a time, so memory stays small);
//   write       writing as many bytes from memory to a new file in the same directory, with the
//               fsync the tool does too.
// Usage: gaveron_mesh_limits COMMAND SHAPE X Y [--write BYTES DIRECTORY] [--no-formatting]
// --no-formatting leaves the formatting out (null): an indexed or welded export cannot be
// formatted a chunk at a time, its index spans the whole mesh; nor can a format that is always
// indexed, whose formatting is null without it.
// Prints one JSON object of seconds; each figure is the mean over enough runs to take 0.2 s.
// gaveron_mesh_limits --formats prints the export library's formats, one a line: the command,
// the file's extension, text or binary (bench/mesh_commands.py measures each).
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Formats.h"
#include "GeometrySink.h"
#include "GlRecorder.h"
#include "PrimitiveCatalog.h"
#include "TraceWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kLeastSeconds = 0.2;
constexpr std::size_t kChunkTriangles = std::size_t{1} << 16;
constexpr std::size_t kChunkCalls = std::size_t{1} << 18;
constexpr std::size_t kWriteBuffer = std::size_t{64} << 20;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The mean time of run over enough runs to take kLeastSeconds; run returns the seconds it counts.
double meanSeconds(const std::function<double()>& run) {
    double counted = 0.0;
    int runs = 0;
    const Clock::time_point start = Clock::now();
    do {
        counted += run();
        ++runs;
    } while (secondsSince(start) < kLeastSeconds);
    return counted / runs;
}

// A stream that drops what it is given: the bytes leave the writer's buffer and go nowhere.
std::FILE* droppingStream() {
    cookie_io_functions_t functions = {};
    functions.write = [](void*, const char*, std::size_t size) -> ssize_t { return static_cast<ssize_t>(size); };
    std::FILE* stream = fopencookie(nullptr, "w", functions);
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

class CallDropper final : public glrecorder::CallObserver {
public:
    void onCall(const glrecorder::Call& /*call*/) override {}
};

double generation(Shape& shape) {
    return meanSeconds([&] {
        CallDropper dropper;
        const glrecorder::RecordingScope recording(glrecorder::Mode::Discard, &dropper);
        const Clock::time_point start = Clock::now();
        shape.draw();
        return secondsSince(start);
    });
}

// Triangles in memory, handed to a writer as its source.
class ChunkSource : public MeshSource {
public:
    explicit ChunkSource(MeshLabel label) : m_label(label) { m_corners.reserve(3 * kChunkTriangles); }

    MeshLabel label() const override { return m_label; }
    void sendTriangles(glrecorder::GeometrySink& sink) const override {
        for (std::size_t i = 0; i + 3 <= m_corners.size(); i += 3)
            sink.triangle(m_corners[i], m_corners[i + 1], m_corners[i + 2]);
    }
    void sendLines(glrecorder::GeometrySink& /*sink*/) const override {}

    std::vector<glrecorder::SentVertex>& corners() { return m_corners; }

private:
    MeshLabel m_label;
    std::vector<glrecorder::SentVertex> m_corners;
};

// Collects the triangles draw() sends, and every chunk of them is written, timed, by the writer.
class ChunkedFormatting : public glrecorder::GeometrySink {
public:
    ChunkedFormatting(MeshLabel label, const MeshFormat& format, OutputBuffer& out)
        : m_chunk(label), m_format(format), m_out(out) {}

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        std::vector<glrecorder::SentVertex>& corners = m_chunk.corners();
        corners.push_back(a);
        corners.push_back(b);
        corners.push_back(c);
        if (corners.size() == 3 * kChunkTriangles) formatChunk();
    }

    double finish() {
        formatChunk();
        return m_seconds;
    }

private:
    void formatChunk() {
        const Clock::time_point start = Clock::now();
        WeldOutcome weld;
        m_format.write(m_chunk, ExportOptions(), m_out, weld);
        m_seconds += secondsSince(start);
        m_chunk.corners().clear();
    }

    ChunkSource m_chunk;
    const MeshFormat& m_format;
    OutputBuffer& m_out;
    double m_seconds = 0.0;
};

double meshFormatting(const ShapeSource& source, const MeshFormat& format) {
    std::FILE* dropped = droppingStream();
    OutputBuffer out(dropped);
    const double seconds = meanSeconds([&] {
        ChunkedFormatting chunks(source.label(), format, out);
        source.sendTriangles(chunks);
        return chunks.finish();
    });
    std::fclose(dropped);
    return seconds;
}

// The calls draw() makes, kept a chunk at a time, each chunk written as the trace writes a call.
class ChunkedCallFormatting final : public glrecorder::CallObserver {
public:
    explicit ChunkedCallFormatting(OutputBuffer& out) : m_out(out) { m_calls.reserve(kChunkCalls); }

    void onCall(const glrecorder::Call& call) override {
        m_calls.push_back(call);
        if (m_calls.size() == kChunkCalls) formatChunk();
    }

    double finish() {
        formatChunk();
        return m_seconds;
    }

private:
    void formatChunk() {
        const Clock::time_point start = Clock::now();
        for (const glrecorder::Call& call : m_calls) writeCallLine(call, m_out);
        m_seconds += secondsSince(start);
        m_calls.clear();
    }

    OutputBuffer& m_out;
    std::vector<glrecorder::Call> m_calls;
    double m_seconds = 0.0;
};

double traceFormatting(Shape& shape) {
    std::FILE* dropped = droppingStream();
    OutputBuffer out(dropped);
    const double seconds = meanSeconds([&] {
        ChunkedCallFormatting chunks(out);
        {
            const glrecorder::RecordingScope recording(glrecorder::Mode::Discard, &chunks);
            shape.draw();
        }
        return chunks.finish();
    });
    std::fclose(dropped);
    return seconds;
}

// Writes bytes from memory into a new file in directory, fsyncs and closes it, as the tool's -o does.
double writeLimit(unsigned long long bytes, const std::string& directory) {
    std::unique_ptr<char[]> buffer(new char[kWriteBuffer]);
    for (std::size_t i = 0; i < kWriteBuffer; ++i) buffer[i] = static_cast<char>(i * 2654435761u >> 24);
    const std::string path = directory + "/limit-" + std::to_string(getpid());
    return meanSeconds([&] {
        const Clock::time_point start = Clock::now();
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (file < 0) {
            std::perror(path.c_str());
            std::exit(1);
        }
        for (unsigned long long left = bytes; left > 0;) {
            const std::size_t part = left < kWriteBuffer ? static_cast<std::size_t>(left) : kWriteBuffer;
            const ssize_t written = write(file, buffer.get(), part);
            if (written <= 0) {
                std::perror(path.c_str());
                std::exit(1);
            }
            left -= static_cast<unsigned long long>(written);
        }
        fsync(file);
        close(file);
        const double seconds = secondsSince(start);
        unlink(path.c_str());
        return seconds;
    });
}

void printFigure(const char* name, double seconds, bool last) {
    if (seconds < 0.0) {
        std::printf("\"%s\": null%s", name, last ? "" : ", ");
    } else {
        std::printf("\"%s\": %.9f%s", name, seconds, last ? "" : ", ");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--formats") == 0) {
        for (const MeshFormat& format : kMeshFormats) {
            std::printf("%s %s %s\n", format.name, format.extension,
                        format.data == FormatData::Binary ? "binary" : "text");
        }
        return 0;
    }
    const bool formatting = std::strcmp(argv[argc - 1], "--no-formatting") != 0;
    if (!formatting) --argc;
    if (argc != 5 && argc != 8) {
        std::fprintf(stderr,
                     "usage: gaveron_mesh_limits COMMAND SHAPE X Y [--write BYTES DIRECTORY] [--no-formatting]\n");
        return 2;
    }
    const std::string command = argv[1];
    const PrimitiveKind* kind = primitiveKindNamed(argv[2]);
    const MeshFormat* format = meshFormatNamed(command);  // each export command is a format's
    if (!kind || (!format && command != "trace" && command != "stats")) {
        std::fprintf(stderr, "gaveron_mesh_limits: unknown command or shape\n");
        return 2;
    }
    static PrimitiveSet primitives;
    Shape& shape = kind->in(primitives);
    const int x = std::atoi(argv[3]);
    const int y = std::atoi(argv[4]);
    shape.setSegments(x, y);
    const ShapeSource source(shape, *kind, x, y);

    const double made = generation(shape);
    // stats formats a few figures only; a format that is always indexed cannot be taken a chunk at a time
    const bool chunked = format != nullptr && format->indices != FormatIndices::Always;
    const double formatted = !formatting          ? -1.0
                             : command == "trace" ? traceFormatting(shape)
                             : chunked            ? meshFormatting(source, *format)
                                                  : -1.0;
    const double written = argc == 8 ? writeLimit(std::strtoull(argv[6], nullptr, 10), argv[7]) : -1.0;
    std::printf("{");
    printFigure("generation_s", made, false);
    printFigure("formatting_s", formatted, false);
    printFigure("write_s", written, true);
    std::printf("}\n");
    return 0;
}
