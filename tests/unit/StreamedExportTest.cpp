// The exports stream: each goes over the primitive as it draws, keeps nothing of the stream, and
// writes exactly what its stream, read back whole and drawn again, gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "BufferedBytes.h"
#include "DrawnShape.h"
#include "FormatParts.h"
#include "Formats.h"
#include "RecordedCalls.h"
#include "TraceWriter.h"

using testsupport::writtenBytes;

namespace {

struct Counts {
    int x;
    int y;
};

std::string caseName(const PrimitiveKind& kind, Counts counts) {
    return std::string(kind.name) + " " + std::to_string(counts.x) + " " + std::to_string(counts.y);
}

// Each row of the table, plain and, where it keeps them, with the normal lines.
struct Export {
    std::string name;  // as its command line: "obj --normals"
    const MeshFormat* format;
    bool normalLines;

    std::string write(const MeshSource& source, OutputBuffer& out) const {
        ExportOptions options;
        options.normalLines = normalLines;
        WeldOutcome weld;
        return format->write(source, options, out, weld);
    }
};

std::vector<Export> everyExport() {
    std::vector<Export> exports;
    for (const MeshFormat& format : kMeshFormats) {
        exports.push_back({format.name, &format, false});
        if (format.normalLines) exports.push_back({std::string(format.name) + " --normals", &format, true});
    }
    return exports;
}

// Sends one triangle more every time it is asked for its triangles, and one line more for its
// lines: a primitive that would not draw the same twice.
class ChangingSource : public MeshSource {
public:
    MeshLabel label() const override { return {kPrimitiveKinds[0], 1, 1}; }
    void sendTriangles(glrecorder::GeometrySink& sink) const override {
        glrecorder::SentVertex corner{};
        corner.normal = glm::dvec3(0.0, 0.0, 1.0);
        for (int i = 0; i <= m_trianglePasses; ++i) sink.triangle(corner, corner, corner);
        ++m_trianglePasses;
    }
    void sendLines(glrecorder::GeometrySink& sink) const override {
        glrecorder::SentVertex from{}, to{};
        to.position = glm::dvec3(1.0);
        for (int i = 0; i <= m_linePasses; ++i) sink.line(from, to);
        ++m_linePasses;
    }

private:
    mutable int m_trianglePasses = 0;
    mutable int m_linePasses = 0;
};

}  // namespace

TEST(StreamedExport, EveryFileEqualsTheOneOfItsStreamReadBackWholeAndDrawnAgain) {
    // note: 1000 x 2 and 2 x 1000 reach the largest count on either side; -1 and 0 draw nothing
    const Counts counts[] = {{3, 3}, {7, 3}, {4, 8}, {1, 1}, {0, 0}, {-1, 5}, {60, 60}, {1000, 2}, {2, 1000}};
    PrimitiveSet all;
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        for (const Counts c : counts) {
            SCOPED_TRACE(caseName(kind, c));
            // in model space, so drawn again without a matrix: the writer sees the same values
            testsupport::DrawnShape drawn = testsupport::drawnCopyOf(kind.in(all), c.x, c.y);
            const ShapeSource captured(drawn, kind, c.x, c.y);
            const ShapeSource streamed(all, kind, c.x, c.y);  // its counts known: each file written in one pass
            for (const Export& format : everyExport()) {
                SCOPED_TRACE(format.name);
                const testsupport::Written whole = writtenBytes(
                    [&](OutputBuffer& out) { return format.write(captured, out).empty(); });
                const testsupport::Written stream = writtenBytes(
                    [&](OutputBuffer& out) { return format.write(streamed, out).empty(); });
                EXPECT_TRUE(whole.ok);
                EXPECT_TRUE(stream.ok);
                EXPECT_TRUE(stream.bytes == whole.bytes)
                    << stream.bytes.size() << " bytes streamed, " << whole.bytes.size() << " from the captured mesh";
            }
        }
    }
}

TEST(StreamedExport, TraceEqualsTheRecordedCallsLineForLine) {
    const Counts counts[] = {{3, 3}, {7, 3}, {1, 1}, {0, 0}, {-1, -1}, {60, 60}};
    PrimitiveSet all;
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        for (const Counts c : counts) {
            for (const glrecorder::Pass pass : {glrecorder::Pass::Surface, glrecorder::Pass::NormalLines}) {
                SCOPED_TRACE(caseName(kind, c) + (pass == glrecorder::Pass::Surface ? " draw" : " normals"));
                Shape& shape = kind.in(all);
                shape.setSegments(c.x, c.y);
                const std::vector<std::string> recorded = testsupport::recordLines(
                    [&] { glrecorder::drawPass(shape, pass); });
                std::string expected;
                for (const std::string& line : recorded) expected += line + "\n";
                const testsupport::Written streamed = writtenBytes(
                    [&](OutputBuffer& out) { return writeTrace(shape, pass, c.x, c.y, out); });
                EXPECT_TRUE(streamed.ok);
                EXPECT_EQ(streamed.bytes, expected);
            }
        }
    }
}

TEST(CountingPass, AgreesWithTheClosedFormCounts) {
    const Counts counts[] = {{0, 0},   {-1, 7},   {7, -1},   {1, 1},        {1, 5},       {5, 1},
                             {2, 2},   {3, 3},    {4, 8},    {8, 4},        {59, 61},     {60, 60},
                             {33, 11}, {1000, 2}, {2, 1000}, {-1000, 1000}, {1000, -1000}};
    PrimitiveSet all;
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        for (const Counts c : counts) {
            SCOPED_TRACE(caseName(kind, c));
            const ShapeSource source(kind.in(all), kind, c.x, c.y);
            const MeshTally tally = tallyMesh(source, true);
            const SentCounts closed = sentCounts(kind, c.x, c.y);
            EXPECT_EQ(tally.triangles, closed.triangles);
            EXPECT_EQ(tally.lines, closed.lines);
            // the pass that counts without placing the vertices, for a source whose counts are not known
            const MeshCounts counted = statedCounts(source, true);
            EXPECT_EQ(counted.triangles, closed.triangles);
            EXPECT_EQ(counted.lines, closed.lines);
        }
    }
}

TEST(StreamedExport, ASourceThatChangesBetweenPassesFailsTheExportSayingWhat) {
    for (const Export& format : everyExport()) {
        SCOPED_TRACE(format.name);
        // an indexed file goes over the triangles once, to number them: no pass to differ from
        if (format.format->indices == FormatIndices::Always) continue;
        const ChangingSource changing;  // one triangle when counted, two when first written
        std::string error;
        writtenBytes([&](OutputBuffer& out) {
            error = format.write(changing, out);
            return true;
        });
        EXPECT_EQ(error, "the primitive sent 2 triangles, not the 1 the file states");
    }
}

namespace {

// Sends as many triangles and lines as it is told, and says it sends as many as it is told to say.
class MiscountedSource : public MeshSource {
public:
    MiscountedSource(MeshCounts known, MeshCounts sent) : m_known(known), m_sent(sent) {}

    MeshLabel label() const override { return {kPrimitiveKinds[0], 1, 1}; }
    std::optional<MeshCounts> knownCounts() const override { return m_known; }
    void sendTriangles(glrecorder::GeometrySink& sink) const override {
        glrecorder::SentVertex a{}, b{}, c{};
        b.position = glm::dvec3(1.0, 0.0, 0.0);
        c.position = glm::dvec3(0.0, 1.0, 0.0);
        for (std::uint64_t i = 0; i < m_sent.triangles; ++i) sink.triangle(a, b, c);
    }
    void sendLines(glrecorder::GeometrySink& sink) const override {
        glrecorder::SentVertex from{}, to{};
        to.position = glm::dvec3(0.0, 0.0, 1.0);
        for (std::uint64_t i = 0; i < m_sent.lines; ++i) sink.line(from, to);
    }

private:
    MeshCounts m_known;
    MeshCounts m_sent;
};

}  // namespace

TEST(StreamedExport, ASourceThatSendsOtherThanTheCountsItKnowsFailsTheExportSayingWhat) {
    const struct {
        MeshCounts sent;
        const char* said;
        bool withLines;
    } cases[] = {
        {{4, 2}, "the primitive sent 4 triangles, not the 3 the file states", false},
        {{2, 2}, "the primitive sent 2 triangles, not the 3 the file states", false},
        {{3, 3}, "the primitive sent 3 lines, not the 2 the file states", true},
        {{3, 1}, "the primitive sent 1 lines, not the 2 the file states", true},
    };
    for (const auto& c : cases) {
        for (const Export& format : everyExport()) {
            // an indexed file goes over the triangles once, to number them, and states what came
            if (format.format->indices == FormatIndices::Always || format.normalLines != c.withLines) continue;
            SCOPED_TRACE(format.name + ": " + c.said);
            const MiscountedSource source({3, 2}, c.sent);
            std::string error;
            writtenBytes([&](OutputBuffer& out) {
                error = format.write(source, out);
                return true;
            });
            EXPECT_EQ(error, c.said);
        }
    }
}

TEST(OutputBuffer, BytesArriveInOrderAcrossTheBufferCapacity) {
    std::string expected;
    const testsupport::Written written = writtenBytes([&](OutputBuffer& out) {
        // note: pieces of odd sizes, one of them larger than the buffer, through both ways in
        for (std::size_t piece = 1; expected.size() < 3 * OutputBuffer::kCapacity; piece = piece * 7 % 100003 + 1) {
            const std::string bytes(piece, static_cast<char>('a' + piece % 26));
            if (piece % 2 == 0) {
                out.append(bytes.data(), bytes.size());
            } else if (piece <= OutputBuffer::kCapacity) {
                char* at = out.room(piece);
                bytes.copy(at, piece);
                out.commit(at + piece);
            }
            if (piece % 2 == 0 || piece <= OutputBuffer::kCapacity) expected += bytes;
        }
        const std::string large(OutputBuffer::kCapacity + 5, 'z');
        out.append(large.data(), large.size());
        expected += large;
        return true;
    });
    EXPECT_TRUE(written.ok);
    EXPECT_TRUE(written.bytes == expected);
}

TEST(OutputBuffer, AFullDeviceFailsTheFlush) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    {
        OutputBuffer out(full);
        const std::string bytes(3 * OutputBuffer::kCapacity, 'x');
        out.append(bytes.data(), bytes.size());
        EXPECT_TRUE(out.failed());  // the first full buffer could not be handed on
        EXPECT_FALSE(out.flush());
    }
    std::fclose(full);
}
