// The OBJ and STL files of gaveron-mesh hold exactly what the primitives send, in model space.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "BufferedBytes.h"
#include "FormatRows.h"
#include "Formats.h"
#include "PrimitiveNames.h"
#include "RecordedCalls.h"
#include "SentGeometry.h"

using testsupport::expectSameBits;
using testsupport::nameOf;

namespace {

// The values a primitive passes to its normal and vertex calls, in the order it sends them.
struct RawStream {
    std::vector<glm::dvec3> normals;  // the current normal of each vertex
    std::vector<glm::dvec3> vertices;
};

RawStream rawStream(const std::function<void()>& pass) {
    RawStream raw;
    for (const glrecorder::SentBlock& block : glrecorder::sentGeometryOf(pass).blocks) {
        for (const glrecorder::SentVertex& vertex : block.vertices) {
            raw.vertices.emplace_back(vertex.sentPosition);
            raw.normals.push_back(vertex.sentNormal);
        }
    }
    return raw;
}

// What a writer writes; it must succeed.
std::string written(const std::function<std::string(OutputBuffer&)>& write) {
    const testsupport::Written bytes = testsupport::writtenBytes([&](OutputBuffer& out) { return write(out).empty(); });
    EXPECT_TRUE(bytes.ok);
    return bytes.bytes;
}

// The primitive of a type in all, at counts (x, y), as the exports read it.
ShapeSource sourceOf(PrimitiveSet& all, OBJ_TYPE type, int segmentsX, int segmentsY) {
    const PrimitiveKind& kind = *primitiveKindOf(type);
    return ShapeSource(kind.in(all), kind, segmentsX, segmentsY);
}

struct ParsedObj {
    std::vector<glm::dvec3> v;
    std::vector<glm::dvec3> vn;
    std::vector<std::string> faces;
    std::vector<std::string> lines;
    std::vector<std::string> objects;
};

// Reads the numbers with strtod, so a value that does not read back exactly shows.
ParsedObj parseObj(const std::string& text) {
    ParsedObj obj;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        const std::string rest = line.size() > keyword.size() ? line.substr(keyword.size() + 1) : "";
        if (keyword == "v" || keyword == "vn") {
            std::string x, y, z;
            words >> x >> y >> z;
            const glm::dvec3 value(std::strtod(x.c_str(), nullptr), std::strtod(y.c_str(), nullptr),
                                   std::strtod(z.c_str(), nullptr));
            (keyword == "v" ? obj.v : obj.vn).push_back(value);
        } else if (keyword == "f") {
            obj.faces.push_back(rest);
        } else if (keyword == "l") {
            obj.lines.push_back(rest);
        } else if (keyword == "o") {
            obj.objects.push_back(rest);
        } else {
            EXPECT_TRUE(keyword.empty() || keyword[0] == '#') << line;
        }
    }
    return obj;
}

std::string faceLine(std::size_t first) {
    return std::to_string(first) + "//" + std::to_string(first) + " " + std::to_string(first + 1) + "//" +
           std::to_string(first + 1) + " " + std::to_string(first + 2) + "//" + std::to_string(first + 2);
}

// glRotatef(90, 1, 0, 0) exactly: y becomes z, z becomes -y.
glm::dvec3 quarterTurnAboutX(const glm::dvec3& p) { return {p.x, -p.z, p.y}; }

}  // namespace

TEST(ObjExport, SphereVerticesAndNormalsReadBackAsTheExactValuesSent) {
    PrimitiveSet all;
    all.sphere.setSegments(7, 5);
    const RawStream raw = rawStream([&] { all.sphere.draw(); });
    const ParsedObj obj = parseObj(written([&](OutputBuffer& out) {
        return testsupport::writeFormat("obj", sourceOf(all, SHAPE_SPHERE, 7, 5), out, false);
    }));
    ASSERT_EQ(obj.v.size(), raw.vertices.size());
    ASSERT_EQ(obj.vn.size(), raw.normals.size());
    for (std::size_t i = 0; i < raw.vertices.size(); ++i) {
        SCOPED_TRACE(i);
        expectSameBits(raw.vertices[i], obj.v[i]);
        expectSameBits(raw.normals[i], obj.vn[i]);
    }
    // faces in emission order, each over its own three vertices
    ASSERT_EQ(obj.faces.size(), raw.vertices.size() / 3);
    for (std::size_t k = 0; k < obj.faces.size(); ++k) EXPECT_EQ(obj.faces[k], faceLine(3 * k + 1));
    EXPECT_TRUE(obj.lines.empty());
    EXPECT_EQ(obj.objects, std::vector<std::string>{"sphere"});
}

TEST(ObjExport, TorusIsInModelSpaceWithItsQuarterTurnAppliedExactly) {
    PrimitiveSet all;
    all.torus.setSegments(4, 6);
    // the own frame, as drawBody sends it without the turn that draw() wraps around it
    const RawStream own = rawStream([&] { all.torus.drawBody(); });
    const ParsedObj obj = parseObj(written([&](OutputBuffer& out) {
        return testsupport::writeFormat("obj", sourceOf(all, SHAPE_TORUS, 4, 6), out, false);
    }));
    ASSERT_EQ(obj.v.size(), own.vertices.size());
    for (std::size_t i = 0; i < own.vertices.size(); ++i) {
        SCOPED_TRACE(i);
        expectSameBits(quarterTurnAboutX(own.vertices[i]), obj.v[i]);
        expectSameBits(quarterTurnAboutX(own.normals[i]), obj.vn[i]);
    }
    // in model space the axis is Z: the tube never leaves |z| <= 0.15
    for (const glm::dvec3& p : obj.v) EXPECT_LE(std::fabs(p.z), 0.15 + 1e-7);
}

TEST(ObjExport, CubeFacesArePlacedAndTheirFirstFaceKeepsItsFloats) {
    PrimitiveSet all;
    all.cube.setSegments(3, 2);
    const RawStream face = rawStream([&] { all.cube.drawCubeFace(); });
    const ParsedObj obj = parseObj(written([&](OutputBuffer& out) {
        return testsupport::writeFormat("obj", sourceOf(all, SHAPE_CUBE, 3, 2), out, false);
    }));
    ASSERT_EQ(obj.v.size(), 6 * face.vertices.size());
    // the +Z face is only moved out by 0.5, which is exact
    for (std::size_t i = 0; i < face.vertices.size(); ++i) {
        expectSameBits(face.vertices[i] + glm::dvec3(0.0, 0.0, 0.5), obj.v[i]);
        expectSameBits(glm::dvec3(0.0, 0.0, 1.0), obj.vn[i]);
    }
    // every other face lies on its side of the cube, its normal exactly the outward axis
    const glm::dvec3 outward[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (std::size_t i = 0; i < obj.v.size(); ++i) {
        const glm::dvec3& side = outward[i / face.vertices.size()];
        EXPECT_EQ(glm::dot(obj.v[i], side), 0.5) << i;
        EXPECT_EQ(obj.vn[i], side) << i;
    }
}

TEST(ObjExport, NormalLinesFollowTheTrianglesAsLineElements) {
    PrimitiveSet all;
    all.cylinder.setSegments(5, 2);
    const std::size_t surface = 3 * glrecorder::trianglesOf(glrecorder::sentGeometryOf([&] {
                                        all.cylinder.draw();
                                    })).size();
    const std::size_t lineCount = glrecorder::segmentsOf(glrecorder::sentGeometryOf([&] {
                                      all.cylinder.drawNormal();
                                  })).size();
    const ParsedObj obj = parseObj(written([&](OutputBuffer& out) {
        return testsupport::writeFormat("obj", sourceOf(all, SHAPE_CYLINDER, 5, 2), out, true);
    }));
    ASSERT_EQ(obj.v.size(), surface + 2 * lineCount);
    ASSERT_EQ(obj.lines.size(), lineCount);
    ASSERT_EQ(lineCount, 3u * 5 + 6u * 5 * 2 + 3u * 5);  // three a fan triangle, six a body cell
    for (std::size_t k = 0; k < obj.lines.size(); ++k) {
        EXPECT_EQ(obj.lines[k], std::to_string(surface + 2 * k + 1) + " " + std::to_string(surface + 2 * k + 2));
    }
    EXPECT_EQ(obj.vn.size(), surface);  // lines carry no normals
    EXPECT_EQ(obj.objects, (std::vector<std::string>{"cylinder", "cylinder_normal_lines"}));
    // the body's lines are sent without a matrix: their ends read back bit for bit
    const RawStream bodyLines = rawStream([&] { all.cylinder.drawBodyNormal(); });
    const std::size_t topCapEnds = 2 * 3 * 5;  // the top cap's lines come first
    for (std::size_t i = 0; i < bodyLines.vertices.size(); ++i) {
        expectSameBits(bodyLines.vertices[i], obj.v[surface + topCapEnds + i]);
    }
}

TEST(ObjExport, EmptyCountsGiveAWellFormedEmptyObject) {
    PrimitiveSet all;
    const ParsedObj obj = parseObj(written([&](OutputBuffer& out) {
        return testsupport::writeFormat("obj", sourceOf(all, SHAPE_SPHERE, 0, 0), out, true);
    }));
    EXPECT_TRUE(obj.v.empty());
    EXPECT_TRUE(obj.faces.empty());
    EXPECT_TRUE(obj.lines.empty());
}

TEST(StlExport, BinaryLayoutHoldsEveryTriangleInFloatWithItsFacetNormal) {
    PrimitiveSet all;
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        SCOPED_TRACE(kind.name);
        Shape& shape = kind.in(all);
        shape.setSegments(6, 5);
        const glrecorder::SentGeometry surface = glrecorder::sentGeometryOf([&] { shape.draw(); });
        const std::vector<glrecorder::Triangle> triangles = glrecorder::trianglesOf(surface);
        const std::string bytes = written(
            [&](OutputBuffer& out) { return testsupport::writeFormat("stl", sourceOf(all, kind.type, 6, 5), out); });
        ASSERT_EQ(bytes.size(), 84 + 50 * triangles.size());
        EXPECT_NE(bytes.compare(0, 5, "solid"), 0);  // readers would take it for the text form
        auto word = [&](std::size_t at) {
            std::uint32_t value = 0;
            for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
            return value;
        };
        auto number = [&](std::size_t at) {
            const std::uint32_t bits = word(at);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        };
        EXPECT_EQ(word(80), triangles.size());
        for (std::size_t t = 0; t < triangles.size(); ++t) {
            const std::size_t at = 84 + 50 * t;
            glm::vec3 corner[3];
            for (int k = 0; k < 3; ++k) {
                corner[k] = {number(at + 12 + 12 * k), number(at + 16 + 12 * k), number(at + 20 + 12 * k)};
                const glm::vec3 expected(triangles[t].corner[k]->position);
                ASSERT_EQ(corner[k], expected) << "triangle " << t << " corner " << k;
            }
            const glm::vec3 normal(number(at), number(at + 4), number(at + 8));
            const glm::vec3 cross = glm::cross(corner[1] - corner[0], corner[2] - corner[0]);
            if (glm::length(cross) > 1e-9f) {
                EXPECT_NEAR(glm::length(normal), 1.0f, 1e-6f) << t;
                EXPECT_GT(glm::dot(normal, cross), 0.0f) << t;  // the side the corners wind around
            }
            EXPECT_EQ(static_cast<unsigned char>(bytes[at + 48]) | static_cast<unsigned char>(bytes[at + 49]), 0);
        }
    }
}
