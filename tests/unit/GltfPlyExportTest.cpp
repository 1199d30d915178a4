// The binary glTF and PLY files: their layout read back byte by byte, every corner as sent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BufferedBytes.h"
#include "DrawnShape.h"
#include "FormatRows.h"
#include "FormatWriters.h"
#include "PrimitiveNames.h"

using testsupport::drawnCopyOf;
using testsupport::DrawnShape;
using testsupport::writtenBytes;

namespace {

// The highest byte is taken first and shifted up, so bytes 02 00 00 00 read as 2: little-endian on
// whatever machine runs the test. The cast to unsigned char keeps a byte above 0x7F from
// sign-extending over the others. The caller must know that four bytes exist at the offset.
std::uint32_t wordAt(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The bits are copied, not converted, so the sign of a zero survives for sameBits to check.
float floatAt(const std::string& bytes, std::size_t at) {
    const std::uint32_t bits = wordAt(bytes, at);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

glm::vec3 vec3At(const std::string& bytes, std::size_t at) {
    return {floatAt(bytes, at), floatAt(bytes, at + 4), floatAt(bytes, at + 8)};
}

// Stricter than ==, which would take -0.0 for 0.0 and refuse a NaN that equals itself bit for bit.
bool sameBits(const glm::vec3& a, const glm::vec3& b) {
    for (int axis = 0; axis < 3; ++axis) {
        std::uint32_t bitsA = 0, bitsB = 0;
        std::memcpy(&bitsA, &a[axis], sizeof bitsA);
        std::memcpy(&bitsB, &b[axis], sizeof bitsB);
        if (bitsA != bitsB) return false;
    }
    return true;
}

// The n-th "key":[x,y,z] of the JSON text, read with strtod.
glm::dvec3 jsonVec3(const std::string& json, const std::string& key, int n) {
    std::size_t at = 0;
    // Occurrences count from 0, and each search resumes just past the last match.
    for (int i = 0; i <= n; ++i) {
        at = json.find("\"" + key + "\":[", at);
        // A missing key gives NaNs, which equal nothing, so the caller's EXPECT_EQ fails.
        if (at == std::string::npos) return glm::dvec3(NAN);
        // The 4 covers the two quotes, the colon and the bracket: "min":[ is 3 + 4 = 7 characters.
        at += key.size() + 4;
    }
    glm::dvec3 value;
    char* end = const_cast<char*>(json.c_str() + at);
    // strtod leaves end on the character that stopped it, so the second and third reads step over
    // a comma first.
    for (int axis = 0; axis < 3; ++axis) value[axis] = std::strtod(end + (axis > 0 ? 1 : 0), &end);
    return value;
}

struct Glb {
    std::string json;
    std::string bin;
};

// Splits the file into its chunks: a 12-byte header, then for each chunk a length, a four-letter
// type and the data. The JSON data therefore starts at 12 + 8 = 20.
Glb readGlb(const std::string& bytes) {
    Glb glb;
    EXPECT_GE(bytes.size(), 20u);
    // An ASSERT needs a void function, so the check above only records the failure; this return
    // keeps the reads below inside the string.
    if (bytes.size() < 20) return glb;
    EXPECT_EQ(bytes.compare(0, 4, "glTF"), 0);
    EXPECT_EQ(wordAt(bytes, 4), 2u);
    EXPECT_EQ(wordAt(bytes, 8), bytes.size());
    const std::uint32_t jsonLength = wordAt(bytes, 12);
    EXPECT_EQ(jsonLength % 4, 0u);
    EXPECT_EQ(bytes.compare(16, 4, "JSON"), 0);
    glb.json = bytes.substr(20, jsonLength);
    const std::size_t binAt = 20 + jsonLength;
    // The binary chunk may be absent, and bin then stays empty.
    if (binAt < bytes.size()) {
        const std::uint32_t binLength = wordAt(bytes, binAt);
        // The explicit length keeps the closing NUL, where a plain literal would end at three
        // characters.
        EXPECT_EQ(bytes.compare(binAt + 4, 4, std::string("BIN\0", 4)), 0);
        EXPECT_EQ(binAt + 8 + binLength, bytes.size());
        glb.bin = bytes.substr(binAt + 8, binLength);
    }
    return glb;
}

}  // namespace

TEST(GltfExport, TheBinaryChunkHoldsEveryCornerAsSentAndTheJsonItsExactBounds) {
    PrimitiveSet all;
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        SCOPED_TRACE(kind.name);
        const DrawnShape mesh = drawnCopyOf(kind.in(all), 5, 4);  // what it sends, read back
        const ShapeSource source(kind.in(all), kind, 5, 4);
        const testsupport::Written written = writtenBytes(
            [&](OutputBuffer& out) { return testsupport::writeFormat("gltf", source, out, true).empty(); });
        ASSERT_TRUE(written.ok);
        const Glb glb = readGlb(written.bytes);
        const std::size_t corners = mesh.corners.size();
        const std::size_t ends = mesh.lineEnds.size();
        // A corner is a position and a normal, 12 bytes each, interleaved; the line ends follow as
        // bare positions. Six corners and two ends make 144 + 24 = 168 bytes. This must be an
        // ASSERT, since the loops below read at offsets worked out from these counts.
        ASSERT_EQ(glb.bin.size(), 24 * corners + 12 * ends);
        // The colon and the comma fence the number, so 12 is not found inside 112 or 120.
        EXPECT_NE(glb.json.find("\"count\":" + std::to_string(corners) + ","), std::string::npos);
        EXPECT_NE(glb.json.find("\"count\":" + std::to_string(ends) + ","), std::string::npos);
        EXPECT_EQ(glb.json.find_last_not_of(' '), glb.json.rfind('}'));  // padded with spaces only

        // Starting from the infinities lets the first corner set both bounds.
        glm::vec3 low(INFINITY), high(-INFINITY);
        for (std::size_t i = 0; i < corners; ++i) {
            SCOPED_TRACE(i);
            const testsupport::Corner& sent = mesh.corners[i];
            const glm::vec3 position = vec3At(glb.bin, 24 * i);
            const glm::vec3 normal = vec3At(glb.bin, 24 * i + 12);
            EXPECT_TRUE(sameBits(position, glm::vec3(sent.position)));
            // A zero normal is replaced by the writer, so only its length is checked below. The
            // test is made on the floats, as written: a double too small for a float counts as
            // zero here.
            if (glm::vec3(sent.normal) != glm::vec3(0.0f)) {
                EXPECT_TRUE(sameBits(normal, glm::vec3(sent.normal)));
            }
            EXPECT_NEAR(glm::length(normal), 1.0f, 1e-6f);  // the format allows no other length
            low = glm::min(low, position);
            high = glm::max(high, position);
        }
        // Widening a float to double is exact, so the JSON number must read back as precisely the
        // bound found in the binary data. Occurrence 0 belongs to the corners, occurrence 1 to the
        // line ends.
        EXPECT_EQ(jsonVec3(glb.json, "min", 0), glm::dvec3(low));
        EXPECT_EQ(jsonVec3(glb.json, "max", 0), glm::dvec3(high));

        glm::vec3 lineLow(INFINITY), lineHigh(-INFINITY);
        for (std::size_t i = 0; i < ends; ++i) {
            const glm::vec3 end = vec3At(glb.bin, 24 * corners + 12 * i);
            EXPECT_TRUE(sameBits(end, glm::vec3(mesh.lineEnds[i]))) << i;
            lineLow = glm::min(lineLow, end);
            lineHigh = glm::max(lineHigh, end);
        }
        EXPECT_EQ(jsonVec3(glb.json, "min", 1), glm::dvec3(lineLow));
        EXPECT_EQ(jsonVec3(glb.json, "max", 1), glm::dvec3(lineHigh));
    }
}

TEST(GltfExport, AZeroNormalBecomesTheFacetNormalOrGlsInitialOne) {
    struct Case {
        const char* why;
        glm::dvec3 normal, a, b, c;
        glm::vec3 written;
    };
    const glm::dvec3 o(0.0), x(1.0, 0.0, 0.0), y(0.0, 1.0, 0.0), z(0.0, 0.0, 1.0);
    // The facet normal is (b - a) x (c - a). In the third row that is z x x = +y, and swapping two
    // corners would flip it. In the last row a and b coincide, which leaves no area to take a
    // direction from.
    const Case cases[] = {
        {"a normal sent is kept, length and all", {0.0, 0.6, 0.8}, o, x, y, {0.0f, 0.6f, 0.8f}},
        {"zero: the facet normal, counter-clockwise", {0.0, 0.0, 0.0}, o, x, y, {0.0f, 0.0f, 1.0f}},
        {"a signed zero is zero too", {-0.0, 0.0, -0.0}, o, z, x, {0.0f, 1.0f, 0.0f}},
        {"zero, and no area: +Z", {0.0, 0.0, 0.0}, o, o, x, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(sameBits(gltfNormal(c.normal, c.a, c.b, c.c), c.written));
    }
}

TEST(GltfExport, NothingDrawnGivesAnEmptySceneAndNoBuffer) {
    PrimitiveSet all;
    const ShapeSource source(all.sphere, *primitiveKindOf(SHAPE_SPHERE), 0, 0);
    const testsupport::Written written = writtenBytes(
        [&](OutputBuffer& out) { return testsupport::writeFormat("gltf", source, out, true).empty(); });
    ASSERT_TRUE(written.ok);
    const Glb glb = readGlb(written.bytes);
    EXPECT_TRUE(glb.bin.empty());
    // Rules out a binary chunk of length zero too, whose 8 bytes of length and type would leave
    // bin just as empty.
    EXPECT_EQ(written.bytes.size(), 20 + glb.json.size());
    EXPECT_NE(glb.json.find("\"scenes\":[{}]"), std::string::npos);
    // Also matches longer keys that begin the same way, such as bufferViews.
    EXPECT_EQ(glb.json.find("buffer"), std::string::npos);
}

TEST(PlyExport, HeaderCountsThenEveryCornerAsSentThenOneFaceATriangle) {
    PrimitiveSet all;
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        SCOPED_TRACE(kind.name);
        const DrawnShape mesh = drawnCopyOf(kind.in(all), 4, 3);  // what it sends, read back
        const ShapeSource source(kind.in(all), kind, 4, 3);
        const testsupport::Written written = writtenBytes(
            [&](OutputBuffer& out) { return testsupport::writeFormat("ply", source, out).empty(); });
        ASSERT_TRUE(written.ok);
        const std::size_t corners = mesh.corners.size();
        const std::string header = "ply\nformat binary_little_endian 1.0\ncomment gaveron-mesh ply " +
                                   std::string(kind.name) +
                                   " 4 3\ncomment the triangles draw() emits, in order, in model space; each corner "
                                   "sent is one vertex\nelement vertex " +
                                   std::to_string(corners) +
                                   "\nproperty float x\nproperty float y\nproperty float z\nproperty float nx\n"
                                   "property float ny\nproperty float nz\nelement face " +
                                   std::to_string(corners / 3) +
                                   "\nproperty list uchar uint vertex_indices\nend_header\n";
        // The data is cut at the expected header's length, so a differing header has to stop the
        // test here.
        ASSERT_EQ(written.bytes.compare(0, header.size(), header), 0) << written.bytes.substr(0, header.size());
        const std::string data = written.bytes.substr(header.size());
        // A face takes 13 bytes: one for the count and three 4-byte indices. Six corners give 144
        // + 26 = 170 bytes.
        ASSERT_EQ(data.size(), 24 * corners + 13 * (corners / 3));
        for (std::size_t i = 0; i < corners; ++i) {
            EXPECT_TRUE(sameBits(vec3At(data, 24 * i), glm::vec3(mesh.corners[i].position))) << i;
            // Unlike in the glTF test, a zero normal gets no exception: it must be stored as sent.
            EXPECT_TRUE(sameBits(vec3At(data, 24 * i + 12), glm::vec3(mesh.corners[i].normal))) << i;
        }
        for (std::size_t t = 0; t < corners / 3; ++t) {
            const std::size_t at = 24 * corners + 13 * t;
            EXPECT_EQ(data[at], 3);
            // No corner is shared, so triangle t names 3t, 3t + 1 and 3t + 2; triangle 1 has 3, 4
            // and 5.
            for (std::uint32_t k = 0; k < 3; ++k) EXPECT_EQ(wordAt(data, at + 1 + 4 * k), 3 * t + k) << t;
        }
    }
}
