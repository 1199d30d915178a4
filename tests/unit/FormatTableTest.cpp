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

namespace {

// The square placed by hand, as the test reads the placement: +Y turned to +Z, (x, y, z) to
// (x, -z, y), then each coordinate times the scale; normals turned only.
class PlacedByHand : public MeshSource {
public:
    PlacedByHand(const MeshSource& model, const Placement& placement) : m_model(model), m_placement(placement) {}

    MeshLabel label() const override { return m_model.label(); }
    void sendTriangles(glrecorder::GeometrySink& sink) const override {
        Placing placing(sink, m_placement);
        m_model.sendTriangles(placing);
    }
    void sendLines(glrecorder::GeometrySink& sink) const override {
        Placing placing(sink, m_placement);
        m_model.sendLines(placing);
    }

private:
    class Placing : public glrecorder::GeometrySink {
    public:
        Placing(glrecorder::GeometrySink& sink, const Placement& placement) : m_sink(sink), m_placement(placement) {}
        void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                      const glrecorder::SentVertex& c) override {
            m_sink.triangle(moved(a), moved(b), moved(c));
        }
        void line(const glrecorder::SentVertex& from, const glrecorder::SentVertex& to) override {
            m_sink.line(moved(from), moved(to));
        }

    private:
        glrecorder::SentVertex moved(glrecorder::SentVertex v) const {
            if (m_placement.zUp) {
                v.position = glm::dvec3(v.position.x, -v.position.z, v.position.y);
                v.normal = glm::dvec3(v.normal.x, -v.normal.z, v.normal.y);
            }
            v.position = glm::dvec3(v.position.x * m_placement.scale, v.position.y * m_placement.scale,
                                    v.position.z * m_placement.scale);
            return v;
        }
        glrecorder::GeometrySink& m_sink;
        const Placement& m_placement;
    };

    const MeshSource& m_model;
    Placement m_placement;
};

std::string placedFileOf(const MeshFormat& format, const MeshSource& source, const Placement& placement,
                         VertexSharing::Kind sharing) {
    ExportOptions options;
    options.normalLines = true;
    options.sharing.kind = sharing;
    options.placement = placement;
    const testsupport::Written written = writtenBytes([&](OutputBuffer& out) {
        WeldOutcome weld;
        return format.write(source, options, out, weld).empty();
    });
    EXPECT_TRUE(written.ok);
    return written.bytes;
}

}  // namespace

// Every writer places what it writes as asked, the normals and the normal lines too: its file is
// the one of the triangles placed beforehand. (A weld joins the model's positions before they are
// placed: tests/cli/test_mesh_placement.py.)
TEST(FormatTable, EachRowWritesTheTrianglesPlacedAsAsked) {
    const Square tilted(glm::dvec3(0.0, 0.6, 0.8));
    const Placement placements[] = {{true, 1.0}, {false, 60.0}, {true, 0.001}, {false, 1.0}};
    for (const MeshFormat& format : kMeshFormats) {
        for (const VertexSharing::Kind sharing : {VertexSharing::Kind::PerCorner, VertexSharing::Kind::Indexed}) {
            for (const Placement& placement : placements) {
                SCOPED_TRACE(std::string(format.name) + (placement.zUp ? " z up" : " y up") + " scale " +
                             std::to_string(placement.scale) + " sharing " + std::to_string(static_cast<int>(sharing)));
                const PlacedByHand byHand(tilted, placement);
                const std::string placed = placedFileOf(format, tilted, placement, sharing);
                EXPECT_TRUE(placed == placedFileOf(format, byHand, Placement(), sharing));
                EXPECT_EQ(placed != placedFileOf(format, tilted, Placement(), sharing), placement.moves());
            }
        }
    }
}

// A length given in millimetres is a scale in the format's own unit; the up axis is turned only
// where the format may stand either way.
TEST(FormatTable, APlacementIsTheFormatsUnitAndUp) {
    struct Case {
        FormatUnit unit;
        FormatUp up;
        double millimetres;
        double scale;
        bool zUp;
    };
    const Case cases[] = {
        {FormatUnit::Unstated, FormatUp::Either, 60.0, 60.0, true},
        {FormatUnit::Millimetre, FormatUp::Either, 25.4, 25.4, true},
        {FormatUnit::Metre, FormatUp::YByDefinition, 60.0, 0.06, false},
        {FormatUnit::Metre, FormatUp::YByDefinition, 0.0, 1.0, false},
        {FormatUnit::Unstated, FormatUp::Either, 0.0, 1.0, true},
    };
    for (const Case& c : cases) {
        MeshFormat format = *kMeshFormats.begin();
        format.unit = c.unit;
        format.up = c.up;
        const Placement placement = placementFor(format, true, c.millimetres);
        EXPECT_EQ(placement.scale, c.scale) << c.millimetres;
        EXPECT_EQ(placement.zUp, c.zUp);
    }
    // and the rows say what their formats define: glTF's +Y up and metre, 3MF's stated millimetre
    EXPECT_EQ(meshFormatNamed("gltf")->up, FormatUp::YByDefinition);
    EXPECT_EQ(meshFormatNamed("gltf")->unit, FormatUnit::Metre);
    EXPECT_EQ(meshFormatNamed("3mf")->unit, FormatUnit::Millimetre);
}
