// The table of formats says what each format's files hold: every row's facts are checked against
// the bytes its writer gives for a small mesh, so a row that claims what its writer does not do
// (or the reverse) fails here.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BufferedBytes.h"
#include "Formats.h"

using testsupport::writtenBytes;

namespace {

// Two triangles of a square and one normal line, with the normals sent as asked: the same
// positions whatever the normals, so only a file that keeps the normals sent tells them apart.
class Square : public MeshSource {
public:
    explicit Square(const glm::dvec3& normal) : m_normal(normal) {}

    MeshLabel label() const override { return {kPrimitiveKinds[0], 1, 1}; }
    void sendTriangles(glrecorder::GeometrySink& sink) const override {
        const glrecorder::SentVertex a = corner(0.0, 0.0), b = corner(1.0, 0.0), c = corner(1.0, 1.0),
                                     d = corner(0.0, 1.0);
        sink.triangle(a, b, c);
        sink.triangle(a, c, d);
    }
    void sendLines(glrecorder::GeometrySink& sink) const override {
        sink.line(corner(0.0, 0.0), corner(0.0, 0.0, 0.1));
    }

private:
    glrecorder::SentVertex corner(double x, double y, double z = 0.0) const {
        glrecorder::SentVertex vertex{};
        vertex.position = glm::dvec3(x, y, z);
        vertex.normal = m_normal;
        return vertex;
    }

    glm::dvec3 m_normal;
};

std::string fileOf(const MeshFormat& format, const MeshSource& source, bool normalLines,
                   VertexSharing::Kind sharing = VertexSharing::Kind::PerCorner) {
    ExportOptions options;
    options.normalLines = normalLines;
    options.sharing.kind = sharing;
    const testsupport::Written written = writtenBytes([&](OutputBuffer& out) {
        WeldOutcome weld;
        return format.write(source, options, out, weld).empty();
    });
    EXPECT_TRUE(written.ok);
    return written.bytes;
}

bool isText(const std::string& bytes) {
    for (const char c : bytes) {
        if (c != '\n' && (c < ' ' || c > '~')) return false;
    }
    return true;
}

}  // namespace

TEST(FormatTable, EachRowSaysWhatItsFilesKeep) {
    const Square up(glm::dvec3(0.0, 0.0, 1.0));
    const Square tilted(glm::dvec3(0.0, 0.6, 0.8));
    for (const MeshFormat& format : kMeshFormats) {
        SCOPED_TRACE(format.name);
        const std::string plain = fileOf(format, up, false);
        EXPECT_FALSE(plain.empty());
        EXPECT_EQ(isText(plain), format.data == FormatData::Text);
        EXPECT_EQ(fileOf(format, tilted, false) != plain, format.normals) << "the normals sent";
        EXPECT_EQ(fileOf(format, up, true) != plain, format.normalLines) << "the normal lines";
        const bool indexedDiffers = fileOf(format, up, false, VertexSharing::Kind::Indexed) != plain;
        EXPECT_EQ(indexedDiffers, format.indices == FormatIndices::Optional) << "indices";
    }
}

TEST(FormatTable, EachRowHasItsOwnNamesAndTheWordsForWhatItKeeps) {
    std::set<std::string> names, extensions;
    for (const MeshFormat& format : kMeshFormats) {
        SCOPED_TRACE(format.name);
        EXPECT_TRUE(names.insert(format.name).second);
        EXPECT_TRUE(extensions.insert(format.extension).second);
        EXPECT_EQ(meshFormatNamed(format.name), &format);
        EXPECT_NE(std::string(format.mediaType).find('/'), std::string::npos);
        EXPECT_EQ(std::string(format.words.summary).rfind("writes ", 0), 0u);
        EXPECT_EQ(format.words.normalLines != nullptr, format.normalLines);
        EXPECT_EQ(format.words.indexed != nullptr, format.indices == FormatIndices::Optional);
        EXPECT_NE(format.words.welded, nullptr);
    }
    EXPECT_EQ(meshFormatNamed("trace"), nullptr);
}
