// The indexed and welded exports, read back by the tests' own readers: an indexed file expands to
// exactly the per-corner file's triangles, each vertex written once; a welded file has the
// figures stats gives at the same tolerance, only coordinates the primitive sent, and the closed
// surfaces the primitives are once their seams are joined.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BufferedBytes.h"
#include "DrawnShape.h"
#include "FormatRows.h"
#include "Formats.h"
#include "MeshFileReaders.h"
#include "PointWelding.h"
#include "Statistics.h"

using testsupport::Corner;
using testsupport::DrawnShape;
using testsupport::writtenBytes;

namespace {

struct Counts {
    int x;
    int y;
};

// Every count of the tables: the smallest, unequal ones (the cube's T-junctions), the default,
// the viewer's largest, and a count that draws nothing.
const Counts kCounts[] = {{3, 3}, {7, 3}, {10, 10}, {60, 60}, {0, 5}};

std::string caseName(const PrimitiveKind& kind, Counts counts) {
    return std::string(kind.name) + " " + std::to_string(counts.x) + " " + std::to_string(counts.y);
}

using Bits = std::array<std::uint64_t, 3>;

Bits bitsOf(const glm::dvec3& v) {
    Bits bits;
    std::memcpy(bits.data(), &v, sizeof bits);
    return bits;
}

std::uint32_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

bool sameBits(const glm::vec3& a, const glm::vec3& b) {
    return bitsOf(a.x) == bitsOf(b.x) && bitsOf(a.y) == bitsOf(b.y) && bitsOf(a.z) == bitsOf(b.z);
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (bitsOf(a[i]) != bitsOf(b[i])) return false;
    return true;
}

// Whether the corners use the vertices in the order they are numbered (each new one the next
// number) and use every one of them.
bool numberedAsFirstUsed(const std::vector<std::uint64_t>& corners, std::size_t vertices) {
    std::uint64_t next = 0;
    for (std::uint64_t vertex : corners) {
        if (vertex > next) return false;
        if (vertex == next) ++next;
    }
    return next == vertices;
}

template <typename Value, typename Key>
std::size_t distinctCount(const std::vector<Value>& values, Key key) {
    std::set<decltype(key(values[0]))> keys;
    for (const Value& value : values) keys.insert(key(value));
    return keys.size();
}

struct Exported {
    std::string bytes;
    WeldOutcome weld;
};

template <typename Write>
Exported exported(Write write) {
    Exported result;
    const testsupport::Written written = writtenBytes(
        [&](OutputBuffer& out) { return write(out, result.weld).empty(); });
    EXPECT_TRUE(written.ok);
    result.bytes = written.bytes;
    return result;
}

VertexSharing indexed() { return {VertexSharing::Kind::Indexed, 0.0}; }
VertexSharing welded(double tolerance) { return {VertexSharing::Kind::Welded, tolerance}; }
VertexSharing perCorner() { return {}; }

Exported obj(const MeshSource& source, const VertexSharing& sharing, bool normalLines = false) {
    return exported([&](OutputBuffer& out, WeldOutcome& weld) {
        return testsupport::writeFormat("obj", source, sharing, normalLines, out, weld);
    });
}
Exported ply(const MeshSource& source, const VertexSharing& sharing) {
    return exported([&](OutputBuffer& out, WeldOutcome& weld) {
        return testsupport::writeFormat("ply", source, sharing, false, out, weld);
    });
}
Exported glb(const MeshSource& source, const VertexSharing& sharing, bool normalLines = false) {
    return exported([&](OutputBuffer& out, WeldOutcome& weld) {
        return testsupport::writeFormat("gltf", source, sharing, normalLines, out, weld);
    });
}
Exported stl(const MeshSource& source, const VertexSharing& sharing) {
    return exported([&](OutputBuffer& out, WeldOutcome& weld) {
        return testsupport::writeFormat("stl", source, sharing, false, out, weld);
    });
}

// The ends of the normal lines, a GLB's primitive of mode LINES, as float bits.
std::vector<glm::vec3> lineEndsOf(const testsupport::GlbFile& file) {
    std::vector<glm::vec3> ends;
    if (!file.json.has("meshes")) return ends;
    for (const testsupport::Json& primitive : file.json["meshes"][0]["primitives"].items) {
        if (primitive["mode"].whole() != 1) continue;
        const testsupport::GlbAccessor at = testsupport::accessorOf(file, primitive["attributes"]["POSITION"].whole(),
                                                                    12);
        for (std::uint64_t v = 0; v < at.count; ++v) ends.push_back(testsupport::vec3In(file, at, v));
    }
    return ends;
}

// ----- indexed ----------------------------------------------------------------------------------

TEST(SharedExport, IndexedFilesExpandToThePerCornerFilesTrianglesEachVertexOnceInTheOrderFirstSent) {
    PrimitiveSet all;
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        for (Counts counts : kCounts) {
            SCOPED_TRACE(caseName(kind, counts));
            const ShapeSource source(kind.in(all), kind, counts.x, counts.y);
            const std::size_t corners = 3 * sentCounts(kind, counts.x, counts.y).triangles;

            // OBJ: positions and normals each by the bits of their doubles, read back by strtod
            const Exported plainObj = obj(source, perCorner(), true);
            const Exported indexedObj = obj(source, indexed(), true);
            const testsupport::ObjMesh plain = testsupport::readObj(plainObj.bytes);
            const testsupport::ObjMesh shared = testsupport::readObj(indexedObj.bytes);
            ASSERT_TRUE(shared.wellFormed);
            ASSERT_EQ(plain.cornerVertex.size(), corners);
            ASSERT_EQ(shared.cornerVertex.size(), corners);
            for (std::size_t k = 0; k < corners; ++k) {
                ASSERT_EQ(bitsOf(plain.positions[plain.cornerVertex[k]]),
                          bitsOf(shared.positions[shared.cornerVertex[k]]))
                    << "corner " << k;
                ASSERT_EQ(bitsOf(plain.normals[plain.cornerNormal[k]]), bitsOf(shared.normals[shared.cornerNormal[k]]))
                    << "corner " << k;
            }
            // the normal lines follow as they are, numbered after the surface's own v lines
            const auto positionBits = [](const glm::dvec3& p) { return bitsOf(p); };
            const std::size_t lineEnds = plain.positions.size() - corners;
            const std::size_t surfacePositions = shared.positions.size() - lineEnds;
            EXPECT_EQ(distinctCount(std::vector<glm::dvec3>(shared.positions.begin(),
                                                            shared.positions.begin() + surfacePositions),
                                    positionBits),
                      surfacePositions);
            EXPECT_EQ(distinctCount(shared.normals, positionBits), shared.normals.size());
            EXPECT_TRUE(numberedAsFirstUsed(shared.cornerVertex, surfacePositions));
            EXPECT_TRUE(numberedAsFirstUsed(shared.cornerNormal, shared.normals.size()));
            for (std::size_t end = 0; end < lineEnds; ++end) {
                ASSERT_EQ(bitsOf(plain.positions[corners + end]), bitsOf(shared.positions[surfacePositions + end]));
            }
            ASSERT_EQ(shared.lineEnds.size(), plain.lineEnds.size());
            for (std::size_t k = 0; k < shared.lineEnds.size(); ++k) {
                EXPECT_EQ(shared.lineEnds[k], surfacePositions + k);
                EXPECT_EQ(plain.lineEnds[k], corners + k);
            }

            // PLY: position and normal as floats, a vertex for each distinct six
            const testsupport::PlyMesh plainPly = testsupport::readPly(ply(source, perCorner()).bytes);
            const testsupport::PlyMesh sharedPly = testsupport::readPly(ply(source, indexed()).bytes);
            ASSERT_TRUE(sharedPly.wellFormed);
            EXPECT_EQ(sharedPly.vertexProperties, plainPly.vertexProperties);
            ASSERT_EQ(sharedPly.cornerVertex.size(), corners);
            for (std::size_t k = 0; k < corners; ++k) {
                ASSERT_TRUE(sameBits(plainPly.vertices[plainPly.cornerVertex[k]],
                                     sharedPly.vertices[sharedPly.cornerVertex[k]]))
                    << "corner " << k;
            }
            const auto vertexBits = [](const std::vector<float>& v) {
                std::vector<std::uint32_t> bits(v.size());
                for (std::size_t i = 0; i < v.size(); ++i) bits[i] = bitsOf(v[i]);
                return bits;
            };
            EXPECT_EQ(distinctCount(sharedPly.vertices, vertexBits), sharedPly.vertices.size());
            EXPECT_TRUE(numberedAsFirstUsed(sharedPly.cornerVertex, sharedPly.vertices.size()));

            // glTF: the same, with the normal glTF is given, 32-bit indices, and the bounds kept;
            // with the normal lines and without, whose buffer views come after the surface's
            for (bool normalLines : {false, true}) {
                SCOPED_TRACE(normalLines ? "glTF with the normal lines" : "glTF");
                const testsupport::GlbFile plainGlb = testsupport::readGlb(glb(source, perCorner(), normalLines).bytes);
                const testsupport::GlbFile sharedGlb = testsupport::readGlb(glb(source, indexed(), normalLines).bytes);
                ASSERT_TRUE(sharedGlb.wellFormed);
                const testsupport::GlbSurface plainSurface = testsupport::surfaceOf(plainGlb);
                const testsupport::GlbSurface sharedSurface = testsupport::surfaceOf(sharedGlb);
                EXPECT_EQ(sharedSurface.found, corners > 0);
                EXPECT_EQ(sharedGlb.hasBinChunk, plainGlb.hasBinChunk);
                const std::vector<glm::vec3> plainEnds = lineEndsOf(plainGlb);
                const std::vector<glm::vec3> sharedEnds = lineEndsOf(sharedGlb);
                ASSERT_EQ(sharedEnds.size(), plainEnds.size());
                for (std::size_t k = 0; k < plainEnds.size(); ++k) EXPECT_TRUE(sameBits(sharedEnds[k], plainEnds[k]));
                if (!sharedSurface.found) {
                    EXPECT_FALSE(sharedGlb.json.has("meshes"));
                    continue;
                }
                EXPECT_TRUE(sharedSurface.indexed);
                EXPECT_TRUE(sharedSurface.withNormals);
                ASSERT_EQ(sharedSurface.cornerVertex.size(), corners);
                for (std::size_t k = 0; k < corners; ++k) {
                    const std::uint64_t p = plainSurface.cornerVertex[k];
                    const std::uint64_t s = sharedSurface.cornerVertex[k];
                    ASSERT_TRUE(sameBits(plainSurface.positions[p], sharedSurface.positions[s])) << "corner " << k;
                    ASSERT_TRUE(sameBits(plainSurface.normals[p], sharedSurface.normals[s])) << "corner " << k;
                }
                std::set<std::pair<Bits, Bits>> distinct;
                for (std::size_t v = 0; v < sharedSurface.positions.size(); ++v)
                    distinct.insert(
                        {bitsOf(glm::dvec3(sharedSurface.positions[v])), bitsOf(glm::dvec3(sharedSurface.normals[v]))});
                EXPECT_EQ(distinct.size(), sharedSurface.positions.size());
                EXPECT_TRUE(numberedAsFirstUsed(sharedSurface.cornerVertex, sharedSurface.positions.size()));
                const testsupport::Json& indices =
                    sharedGlb.json["accessors"][sharedGlb.json["meshes"][0]["primitives"][0]["indices"].whole()];
                EXPECT_EQ(indices["componentType"].whole(), 5125u);  // UNSIGNED_INT
                EXPECT_EQ(indices["type"].text, "SCALAR");
                const testsupport::Json& indexView = sharedGlb.json["bufferViews"][indices["bufferView"].whole()];
                EXPECT_EQ(indexView["target"].whole(), 34963u);  // ELEMENT_ARRAY_BUFFER
                EXPECT_FALSE(indexView.has("byteStride"));
                for (const char* bound : {"min", "max"}) {
                    for (std::size_t axis = 0; axis < 3; ++axis) {
                        EXPECT_EQ((*sharedSurface.positionAccessor)[bound][axis].number,
                                  (*plainSurface.positionAccessor)[bound][axis].number);
                    }
                }
            }
        }
    }
}

// ----- welded -----------------------------------------------------------------------------------

// The figures of a mesh read back, counted here from its corners' vertex numbers: the vertices
// used, the faces, the edges (each pair of vertices one edge), those of one face only and of more
// than two, and whether every edge is met once in each direction, as a consistently wound closed
// surface meets it.
struct Topology {
    std::size_t vertices = 0;
    std::size_t faces = 0;
    std::size_t edges = 0;
    std::size_t openEdges = 0;
    std::size_t overusedEdges = 0;
    long long euler = 0;
    bool orientedClosed = true;
    bool threeCornersEach = true;
};

Topology topologyOf(const std::vector<std::uint64_t>& corners) {
    Topology t;
    std::set<std::uint64_t> used(corners.begin(), corners.end());
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> directed;
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> undirected;
    for (std::size_t first = 0; first + 3 <= corners.size(); first += 3) {
        ++t.faces;
        for (int k = 0; k < 3; ++k) {
            const std::uint64_t a = corners[first + k];
            const std::uint64_t b = corners[first + (k + 1) % 3];
            if (a == b) t.threeCornersEach = false;
            ++directed[{a, b}];
            ++undirected[{std::min(a, b), std::max(a, b)}];
        }
    }
    for (const auto& [edge, faces] : undirected) {
        if (faces == 1) ++t.openEdges;
        if (faces > 2) ++t.overusedEdges;
    }
    for (const auto& [edge, times] : directed) {
        const auto reverse = directed.find({edge.second, edge.first});
        if (times != 1 || reverse == directed.end() || reverse->second != 1) t.orientedClosed = false;
    }
    t.vertices = used.size();
    t.edges = undirected.size();
    t.euler = static_cast<long long>(t.vertices) - static_cast<long long>(t.edges) + static_cast<long long>(t.faces);
    return t;
}

// What the stream sent, as the per-corner OBJ holds it (its numbers read back exactly): each
// corner's position and normal in order, and for each position (-0 and +0 one) the corner that
// first sent it and the bits it was first sent with.
struct Sent {
    std::vector<glm::dvec3> positions;
    std::vector<glm::dvec3> normals;
    std::map<Bits, std::size_t> firstCorner;
    std::map<Bits, Bits> firstBits;
};

Bits withoutSignedZeros(const glm::dvec3& p) { return bitsOf(p + glm::dvec3(0.0)); }

Sent sentBy(const MeshSource& source) {
    const testsupport::ObjMesh plain = testsupport::readObj(obj(source, perCorner()).bytes);
    Sent sent;
    for (std::size_t k = 0; k < plain.cornerVertex.size(); ++k) {
        const glm::dvec3& p = plain.positions[plain.cornerVertex[k]];
        sent.positions.push_back(p);
        sent.normals.push_back(plain.normals[plain.cornerNormal[k]]);
        if (sent.firstCorner.emplace(withoutSignedZeros(p), k).second)
            sent.firstBits[withoutSignedZeros(p)] = bitsOf(p);
    }
    return sent;
}

// The points the sent positions weld into, found here another way than the program finds them:
// the distinct positions (-0 and +0 one) in the order first sent, and also sorted by the sum of
// their coordinates; each one not joined yet, in the order sent, keeps its place and joins every
// position not joined yet within the tolerance of it, found among those whose sum lies within
// tolerance times the square root of 3 of its own (no point within the tolerance lies further).
// For each position (without signed zeros), the bits of its point as first sent; and the largest
// distance from a position to its point.
struct Points {
    std::map<Bits, Bits> of;
    std::size_t positions = 0;  // distinct, -0 and +0 one
    double largestMove = 0.0;
};

Points pointsOf(const Sent& sent, double tolerance) {
    std::vector<std::pair<Bits, glm::dvec3>> positions;
    std::map<Bits, std::size_t> indexOf;
    for (const glm::dvec3& p : sent.positions) {
        const Bits key = withoutSignedZeros(p);
        if (indexOf.emplace(key, positions.size()).second) positions.emplace_back(key, p);
    }
    constexpr std::size_t kNone = ~std::size_t{0};
    std::vector<std::size_t> kept(positions.size(), kNone);  // the position each one is joined to
    const auto sum = [&](std::size_t i) {
        return positions[i].second.x + positions[i].second.y + positions[i].second.z;
    };
    std::vector<std::size_t> bySum(positions.size());
    for (std::size_t i = 0; i < bySum.size(); ++i) bySum[i] = i;
    std::sort(bySum.begin(), bySum.end(), [&](std::size_t a, std::size_t b) { return sum(a) < sum(b); });
    const double window = tolerance * std::sqrt(3.0) * (1 + 1e-9);
    Points points;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (kept[i] != kNone) continue;
        kept[i] = i;
        const auto from = std::lower_bound(bySum.begin(), bySum.end(), sum(i) - window,
                                           [&](std::size_t j, double value) { return sum(j) < value; });
        for (auto j = from; j != bySum.end() && sum(*j) <= sum(i) + window; ++j) {
            if (kept[*j] != kNone) continue;
            const double move = glm::distance(positions[i].second, positions[*j].second);
            if (move > tolerance) continue;
            kept[*j] = i;
            points.largestMove = std::max(points.largestMove, move);
        }
    }
    for (const auto& [key, index] : indexOf) points.of[key] = sent.firstBits.at(positions[kept[index]].first);
    points.positions = positions.size();
    return points;
}

// Checks a welded OBJ against what was sent, welded here: each sent triangle whose corners stay
// three points is the next triangle of the file, each corner the bits of its point's first send,
// within the tolerance of the position sent there; the others are dropped. Returns how many were.
std::size_t checkWeldedAgainstSent(const testsupport::ObjMesh& welded, const Sent& sent, double tolerance) {
    const std::map<Bits, Bits> points = pointsOf(sent, tolerance).of;
    std::size_t written = 0;
    std::size_t dropped = 0;
    for (std::size_t first = 0; first < sent.positions.size(); first += 3) {
        Bits point[3];
        for (int k = 0; k < 3; ++k) point[k] = points.at(withoutSignedZeros(sent.positions[first + k]));
        if (point[0] == point[1] || point[1] == point[2] || point[2] == point[0]) {
            ++dropped;
            continue;
        }
        if (written + 3 > welded.cornerVertex.size()) {
            ADD_FAILURE() << "sent triangle " << first / 3 << " kept and not written";
            return dropped;
        }
        for (int k = 0; k < 3; ++k) {
            const glm::dvec3& at = welded.positions[welded.cornerVertex[written + k]];
            EXPECT_EQ(bitsOf(at), point[k]) << "sent triangle " << first / 3 << " corner " << k;
            EXPECT_LE(glm::distance(at, sent.positions[first + k]), tolerance)
                << "sent triangle " << first / 3 << " corner " << k << " moved past the tolerance";
        }
        written += 3;
    }
    EXPECT_EQ(written, welded.cornerVertex.size());
    return dropped;
}

// 0.01, above the spacing of the rings next to the sphere's poles and the cone's apex at 60 x 60
// (some 2.7e-3 and 1.4e-3 to 8.7e-3 for the cone's top rows), where joining every two points
// within the tolerance would carry whole rings onto one of their points.
const double kTolerances[] = {0.0, 1e-5, 1e-3, kWeldToleranceMax};

TEST(SharedExport, WeldedFilesHaveTheFiguresStatsGivesAtTheSameToleranceAndOnlyPositionsSent) {
    PrimitiveSet all;
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        for (Counts counts : kCounts) {
            const ShapeSource source(kind.in(all), kind, counts.x, counts.y);
            const Sent sent = sentBy(source);
            for (double tolerance : kTolerances) {
                SCOPED_TRACE(caseName(kind, counts) + " --weld " + std::to_string(tolerance));
                const MeshStats stats = computeStats(source, tolerance);

                const Exported objFile = obj(source, welded(tolerance));
                const testsupport::ObjMesh mesh = testsupport::readObj(objFile.bytes);
                ASSERT_TRUE(mesh.wellFormed);
                EXPECT_EQ(objFile.weld.positions, stats.distinctPositions);
                EXPECT_EQ(objFile.weld.points, stats.weldedVertices);
                EXPECT_EQ(objFile.weld.droppedTriangles, stats.collapsedTriangles);
                EXPECT_EQ(objFile.weld.largestMove, stats.largestMove);
                const Points points = pointsOf(sent, tolerance);
                EXPECT_EQ(stats.largestMove, points.largestMove);
                EXPECT_EQ(stats.distinctPositions, points.positions);
                EXPECT_LE(stats.largestMove, tolerance);
                const Topology topology = topologyOf(mesh.cornerVertex);
                EXPECT_TRUE(topology.threeCornersEach);
                EXPECT_EQ(mesh.positions.size(), stats.weldedVertices);
                EXPECT_EQ(topology.vertices, stats.weldedVertices);
                EXPECT_EQ(topology.faces, stats.weldedFaces);
                EXPECT_EQ(topology.edges, stats.weldedEdges);
                EXPECT_EQ(topology.openEdges, stats.boundaryEdges);
                EXPECT_EQ(topology.overusedEdges, stats.overusedEdges);
                EXPECT_EQ(topology.euler, stats.eulerCharacteristic);
                EXPECT_TRUE(numberedAsFirstUsed(mesh.cornerVertex, mesh.positions.size()));
                // no normals: each would have to be one a point, which its corners do not agree on
                EXPECT_TRUE(mesh.normals.empty());
                EXPECT_TRUE(mesh.cornerNormal.empty());
                EXPECT_FALSE(mesh.facesWithNormals && !mesh.cornerVertex.empty());
                EXPECT_EQ(checkWeldedAgainstSent(mesh, sent, tolerance), stats.collapsedTriangles);
                if (!mesh.positions.empty()) {  // the bounds after the weld are those of the points written
                    glm::dvec3 low = mesh.positions[0], high = mesh.positions[0];
                    for (const glm::dvec3& p : mesh.positions) {
                        low = glm::min(low, p);
                        high = glm::max(high, p);
                    }
                    EXPECT_EQ(stats.weldedBoundsMin, low);
                    EXPECT_EQ(stats.weldedBoundsMax, high);
                }

                // PLY, glTF and STL write the same points in the same order and index them alike
                const testsupport::PlyMesh plyMesh = testsupport::readPly(ply(source, welded(tolerance)).bytes);
                ASSERT_TRUE(plyMesh.wellFormed);
                EXPECT_EQ(plyMesh.vertexProperties, (std::vector<std::string>{"x", "y", "z"}));
                EXPECT_EQ(plyMesh.cornerVertex, mesh.cornerVertex);
                ASSERT_EQ(plyMesh.vertices.size(), mesh.positions.size());
                for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
                    const glm::vec3 p(mesh.positions[v]);
                    EXPECT_TRUE(sameBits(plyMesh.vertices[v], {p.x, p.y, p.z})) << "vertex " << v;
                }

                const testsupport::GlbFile glbFile = testsupport::readGlb(glb(source, welded(tolerance)).bytes);
                ASSERT_TRUE(glbFile.wellFormed);
                const testsupport::GlbSurface surface = testsupport::surfaceOf(glbFile);
                EXPECT_EQ(surface.found, stats.weldedFaces > 0);
                EXPECT_EQ(glbFile.hasBinChunk, stats.weldedFaces > 0);
                if (surface.found) {
                    EXPECT_FALSE(surface.withNormals);
                    EXPECT_TRUE(surface.indexed);
                    EXPECT_EQ(surface.cornerVertex, mesh.cornerVertex);
                    ASSERT_EQ(surface.positions.size(), mesh.positions.size());
                    glm::vec3 low(INFINITY), high(-INFINITY);
                    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
                        EXPECT_TRUE(sameBits(surface.positions[v], glm::vec3(mesh.positions[v]))) << "vertex " << v;
                        low = glm::min(low, surface.positions[v]);
                        high = glm::max(high, surface.positions[v]);
                    }
                    for (std::size_t axis = 0; axis < 3; ++axis) {
                        EXPECT_EQ((*surface.positionAccessor)["min"][axis].number, low[axis]);
                        EXPECT_EQ((*surface.positionAccessor)["max"][axis].number, high[axis]);
                    }
                }

                const std::string stlBytes = stl(source, welded(tolerance)).bytes;
                ASSERT_EQ(stlBytes.size(), 84 + 50 * stats.weldedFaces);
                EXPECT_EQ(testsupport::wordAt(stlBytes, 80), stats.weldedFaces);
                const auto stlVec3At = [&](std::size_t at) {
                    return glm::vec3(testsupport::floatAt(stlBytes, at), testsupport::floatAt(stlBytes, at + 4),
                                     testsupport::floatAt(stlBytes, at + 8));
                };
                for (std::size_t facet = 0; facet < stats.weldedFaces; ++facet) {
                    glm::dvec3 point[3];
                    for (int k = 0; k < 3; ++k) {
                        point[k] = mesh.positions[mesh.cornerVertex[3 * facet + k]];
                        ASSERT_TRUE(sameBits(stlVec3At(84 + 50 * facet + 12 * (k + 1)), glm::vec3(point[k])))
                            << "facet " << facet;
                    }
                    // the facet normal a reader trusts: of unit length, on the side the welded corners wind
                    const glm::vec3 normal = stlVec3At(84 + 50 * facet);
                    const glm::dvec3 cross = glm::cross(point[1] - point[0], point[2] - point[0]);
                    if (glm::length(cross) > 1e-12) {
                        EXPECT_NEAR(glm::length(normal), 1.0f, 1e-6f) << "facet " << facet;
                        EXPECT_GT(glm::dot(glm::dvec3(normal), cross), 0.0) << "facet " << facet;
                    }
                }
            }
        }
    }
}

// The normal lines with a weld (OBJ, glTF): the welded surface as without them, then the lines
// as the per-corner file has them, not welded, numbered after the surface's points.
TEST(SharedExport, WeldedFilesAddTheNormalLinesAsSent) {
    struct Case {
        OBJ_TYPE type;
        Counts counts;
        double tolerance;
    };
    const Case cases[] = {{SHAPE_CONE, {10, 8}, 1e-5}, {SHAPE_CYLINDER, {60, 60}, 1e-4}, {SHAPE_CUBE, {7, 3}, 1e-5}};
    PrimitiveSet all;
    for (const Case& c : cases) {
        const PrimitiveKind& kind = *primitiveKindOf(c.type);
        SCOPED_TRACE(caseName(kind, c.counts) + " --weld " + std::to_string(c.tolerance));
        const ShapeSource source(kind.in(all), kind, c.counts.x, c.counts.y);
        const testsupport::ObjMesh plain = testsupport::readObj(obj(source, perCorner(), true).bytes);
        const testsupport::ObjMesh alone = testsupport::readObj(obj(source, welded(c.tolerance)).bytes);
        const testsupport::ObjMesh both = testsupport::readObj(obj(source, welded(c.tolerance), true).bytes);
        ASSERT_TRUE(both.wellFormed);
        const std::size_t surface = alone.positions.size();
        ASSERT_FALSE(plain.lineEnds.empty());
        ASSERT_EQ(both.lineEnds.size(), plain.lineEnds.size());
        ASSERT_EQ(both.positions.size(), surface + both.lineEnds.size());
        for (std::size_t v = 0; v < surface; ++v) ASSERT_EQ(bitsOf(both.positions[v]), bitsOf(alone.positions[v]));
        EXPECT_EQ(both.cornerVertex, alone.cornerVertex);
        EXPECT_TRUE(both.normals.empty());
        for (std::size_t k = 0; k < both.lineEnds.size(); ++k) {
            EXPECT_EQ(both.lineEnds[k], surface + k);
            ASSERT_EQ(bitsOf(both.positions[both.lineEnds[k]]), bitsOf(plain.positions[plain.lineEnds[k]]));
        }

        const testsupport::GlbFile plainGlb = testsupport::readGlb(glb(source, perCorner(), true).bytes);
        const testsupport::GlbFile aloneGlb = testsupport::readGlb(glb(source, welded(c.tolerance)).bytes);
        const testsupport::GlbFile bothGlb = testsupport::readGlb(glb(source, welded(c.tolerance), true).bytes);
        ASSERT_TRUE(bothGlb.wellFormed);
        const testsupport::GlbSurface aloneSurface = testsupport::surfaceOf(aloneGlb);
        const testsupport::GlbSurface bothSurface = testsupport::surfaceOf(bothGlb);
        EXPECT_EQ(bothSurface.cornerVertex, aloneSurface.cornerVertex);
        ASSERT_EQ(bothSurface.positions.size(), aloneSurface.positions.size());
        for (std::size_t v = 0; v < bothSurface.positions.size(); ++v)
            EXPECT_TRUE(sameBits(bothSurface.positions[v], aloneSurface.positions[v])) << "vertex " << v;
        const std::vector<glm::vec3> plainEnds = lineEndsOf(plainGlb);
        const std::vector<glm::vec3> bothEnds = lineEndsOf(bothGlb);
        ASSERT_FALSE(plainEnds.empty());
        ASSERT_EQ(bothEnds.size(), plainEnds.size());
        for (std::size_t k = 0; k < plainEnds.size(); ++k) EXPECT_TRUE(sameBits(bothEnds[k], plainEnds[k])) << k;
    }
}

// The figures of a primitive welded closed, from how it is tessellated at counts x and y: the
// points, the triangles, V - E + F, and the triangles the weld drops (the slivers where a rim
// shrinks to a point).
struct ClosedFigures {
    std::size_t points;
    std::size_t faces;
    long long euler;
    std::size_t dropped;
};

ClosedFigures closedFigures(OBJ_TYPE type, Counts c) {
    const std::size_t x = static_cast<std::size_t>(c.x);
    const std::size_t y = static_cast<std::size_t>(c.y);
    switch (type) {
        case SHAPE_CUBE:  // six x-by-x grids sharing their borders, a convex solid
            return {6 * x * x + 2, 12 * x * x, 2, 0};
        case SHAPE_CYLINDER:  // y + 1 rims of x points and the caps' centres; two fans and y rows of quads
            return {x * (y + 1) + 2, 2 * x + 2 * x * y, 2, 0};
        case SHAPE_CONE:  // y rims of x points, the apex and the base's centre; the top row's slivers go
            return {x * y + 2, 2 * x * y, 2, x};
        case SHAPE_SPHERE:  // x longitudes, y - 1 rings between the poles; each pole cell loses a sliver
            return {x * (y - 1) + 2, 2 * x * (y - 1), 2, 2 * x};
        case SHAPE_TORUS:  // an x-by-y grid closed both ways, a surface of genus one
            return {x * y, 2 * x * y, 0, 0};
    }
    return {0, 0, 0, 0};
}

// After welding the seams, the cube at equal counts, the sphere, the cone, the torus and the
// cylinder (at a tolerance above its rim gap, below) are closed surfaces wound one way, as a
// printer or a modeller needs them: every edge borders two faces, crossed once each way, with
// the figures of their tessellation. Above the spacing of the rings next to a pole or an apex (at
// 40 x 40 the sphere's first ring's points lie 6.2e-3 apart, the cone's top five rings' 2e-3 to
// 9.8e-3) a ring joins in arcs: still closed, with fewer faces. A weld of 0 joins only equal
// positions, and the cube's faces place their shared borders a unit in the last place apart.
TEST(SharedExport, WeldedClosedPrimitivesAreClosedSurfacesWoundOneWay) {
    enum class Outcome { Tessellation, CoarserNearThePoles, Cracked };
    struct Case {
        OBJ_TYPE type;
        Counts counts;
        double tolerance;
        Outcome outcome;
    };
    const Case cases[] = {
        {SHAPE_CUBE, {10, 10}, 1e-5, Outcome::Tessellation},
        {SHAPE_CUBE, {1, 1}, 1e-5, Outcome::Tessellation},
        {SHAPE_CUBE, {3, 3}, 1e-5, Outcome::Tessellation},
        {SHAPE_SPHERE, {10, 10}, 1e-5, Outcome::Tessellation},
        {SHAPE_SPHERE, {60, 60}, 1e-5, Outcome::Tessellation},
        {SHAPE_SPHERE, {7, 3}, 1e-5, Outcome::Tessellation},
        {SHAPE_SPHERE, {3, 3}, 1e-5, Outcome::Tessellation},
        {SHAPE_SPHERE, {7, 5}, 1e-5, Outcome::Tessellation},
        {SHAPE_CONE, {10, 10}, 1e-5, Outcome::Tessellation},
        {SHAPE_CONE, {60, 60}, 1e-5, Outcome::Tessellation},
        {SHAPE_CONE, {7, 3}, 1e-5, Outcome::Tessellation},
        {SHAPE_CONE, {10, 8}, 1e-5, Outcome::Tessellation},
        {SHAPE_CONE, {3, 3}, 1e-5, Outcome::Tessellation},
        {SHAPE_TORUS, {10, 10}, 1e-5, Outcome::Tessellation},
        {SHAPE_TORUS, {60, 60}, 1e-5, Outcome::Tessellation},
        {SHAPE_TORUS, {7, 3}, 1e-5, Outcome::Tessellation},
        {SHAPE_TORUS, {24, 12}, 1e-5, Outcome::Tessellation},
        {SHAPE_CYLINDER, {10, 10}, 1e-5, Outcome::Tessellation},
        {SHAPE_CYLINDER, {60, 60}, 1e-4, Outcome::Tessellation},
        {SHAPE_CYLINDER, {300, 300}, 2e-3, Outcome::Tessellation},
        {SHAPE_SPHERE, {40, 40}, 0.01, Outcome::CoarserNearThePoles},
        {SHAPE_CONE, {40, 40}, 0.01, Outcome::CoarserNearThePoles},
        {SHAPE_CUBE, {10, 10}, 0.0, Outcome::Cracked},
    };
    PrimitiveSet all;
    for (const Case& c : cases) {
        const PrimitiveKind& kind = *primitiveKindOf(c.type);
        SCOPED_TRACE(caseName(kind, c.counts) + " --weld " + std::to_string(c.tolerance));
        const ShapeSource source(kind.in(all), kind, c.counts.x, c.counts.y);
        const Exported file = obj(source, welded(c.tolerance));
        const Topology topology = topologyOf(testsupport::readObj(file.bytes).cornerVertex);
        const ClosedFigures closed = closedFigures(c.type, c.counts);
        if (c.outcome == Outcome::Cracked) {
            EXPECT_GT(topology.openEdges, 0u);
            continue;
        }
        EXPECT_EQ(topology.openEdges, 0u);
        EXPECT_EQ(topology.overusedEdges, 0u);
        EXPECT_TRUE(topology.orientedClosed);
        EXPECT_EQ(topology.euler, closed.euler);
        EXPECT_EQ(2 * topology.edges, 3 * topology.faces);
        if (c.outcome == Outcome::Tessellation) {
            EXPECT_EQ(topology.vertices, closed.points);
            EXPECT_EQ(topology.faces, closed.faces);
            EXPECT_EQ(file.weld.droppedTriangles, closed.dropped);
        } else {
            EXPECT_GT(topology.faces, 0u);
            EXPECT_LT(topology.faces, closed.faces);
        }
    }
}

// The cylinder's top row drifts off its cap's rim by accumulated rounding, the more the more
// steps the rim takes: at 60 x 60 by more than 1e-5, so that the default weld leaves both rims
// open, while at 3 sectors 1e-5 closes it. The gap, measured here as the farthest a point of the
// top cap's rim lies from the body's top row: a weld above it closes the cylinder, with stats'
// largest move at least as wide (each cap rim point, sent first, takes in the top row's point
// across the gap; a rim's last step, which lands off its first point, may move farther), and one
// under it leaves the rim open. Where the gap is the largest move (60 x 60), a weld just under
// it leaves the rim open and one just over it closes it.
TEST(SharedExport, CylinderClosesOnceTheToleranceExceedsItsRimGap) {
    struct Case {
        Counts counts;
        double under;
        double above;
        bool largestMoveIsTheGap;  // no rim's last step moves farther
    };
    const Case cases[] = {{{60, 60}, 1e-5, 1e-4, true}, {{300, 300}, 1e-3, 2e-3, false}, {{3, 60}, 1e-6, 1e-5, false}};
    PrimitiveSet all;
    const PrimitiveKind& kind = *primitiveKindOf(SHAPE_CYLINDER);
    for (const Case& c : cases) {
        SCOPED_TRACE(caseName(kind, c.counts));
        const ShapeSource source(kind.in(all), kind, c.counts.x, c.counts.y);
        const Sent sent = sentBy(source);
        // the top cap is sent first, its rim at exactly y = 0.5; the body's x * y cells follow
        const std::size_t capCorners = 3 * static_cast<std::size_t>(c.counts.x);
        const std::size_t bodyCorners = 6 * static_cast<std::size_t>(c.counts.x) * static_cast<std::size_t>(c.counts.y);
        std::vector<glm::dvec3> capRim;
        for (std::size_t k = 0; k < capCorners; ++k) {
            const glm::dvec3& p = sent.positions[k];
            if (p.y == 0.5 && (p.x != 0.0 || p.z != 0.0)) capRim.push_back(p);
        }
        double top = -std::numeric_limits<double>::infinity();
        for (std::size_t k = capCorners; k < capCorners + bodyCorners; ++k) top = std::max(top, sent.positions[k].y);
        std::vector<glm::dvec3> topRow;
        for (std::size_t k = capCorners; k < capCorners + bodyCorners; ++k)
            if (sent.positions[k].y == top) topRow.push_back(sent.positions[k]);
        ASSERT_FALSE(capRim.empty());
        ASSERT_FALSE(topRow.empty());
        double gap = 0.0;
        for (const glm::dvec3& rim : capRim) {
            double nearest = std::numeric_limits<double>::infinity();
            for (const glm::dvec3& p : topRow) nearest = std::min(nearest, glm::distance(rim, p));
            gap = std::max(gap, nearest);
        }
        EXPECT_LT(c.under, gap);
        EXPECT_LT(gap, c.above);

        const MeshStats closed = computeStats(source, c.above);
        EXPECT_LE(gap, closed.largestMove);
        EXPECT_LE(closed.largestMove, c.above);
        EXPECT_EQ(closed.boundaryEdges, 0u);
        EXPECT_EQ(closed.weldedVertices, closedFigures(SHAPE_CYLINDER, c.counts).points);
        EXPECT_GT(computeStats(source, c.under).boundaryEdges, 0u);
        if (!c.largestMoveIsTheGap) continue;
        EXPECT_EQ(closed.largestMove, gap);
        const Topology below = topologyOf(testsupport::readObj(obj(source, welded(gap * 0.99)).bytes).cornerVertex);
        const Topology above = topologyOf(testsupport::readObj(obj(source, welded(gap * 1.01)).bytes).cornerVertex);
        EXPECT_GT(below.openEdges, 0u);
        EXPECT_EQ(above.openEdges, 0u);
        EXPECT_TRUE(above.orientedClosed);
        EXPECT_EQ(above.euler, 2);
    }
}

// The cube's faces are grids of their own: at unequal counts n x m, four of its twelve edges join
// a face's side of n cells to a neighbour's side of m, so no weld meets them point to point and
// each of the four keeps n + m edges of one face (the T-junctions).
TEST(SharedExport, CubeAtUnequalCountsKeepsItsTJunctionsAfterAnyWeld) {
    PrimitiveSet all;
    const PrimitiveKind& kind = *primitiveKindOf(SHAPE_CUBE);
    const Counts cases[] = {{7, 3}, {5, 2}, {3, 7}};
    for (Counts counts : cases) {
        for (double tolerance : {1e-5, 1e-3, kWeldToleranceMax}) {
            SCOPED_TRACE(caseName(kind, counts) + " --weld " + std::to_string(tolerance));
            const ShapeSource source(kind.in(all), kind, counts.x, counts.y);
            const Topology topology = topologyOf(
                testsupport::readObj(obj(source, welded(tolerance)).bytes).cornerVertex);
            EXPECT_EQ(topology.openEdges, static_cast<std::size_t>(4 * (counts.x + counts.y)));
        }
    }
}

// A stand-in that shows each rule on a few triangles in a row along x, normal +Z:
//   T1 (0,0,0) (1,0,0) (0,1,0)
//   T2 (1+4e-6,0,0) (1,1,0) (-0,1,0)            one corner 4e-6 from T1's, one T1's with -0
//   T3 (2,0,0) (2+3e-6,0,0) (2,1,0)             a sliver whose two corners 1e-5 joins
//   T4 (3,0,0) (4,0,0) (3,1,0)
//   T5 (3+6e-6,0,0) (4,1,0) (4,0,0)             6e-6 from T4's first corner
//   T6 (3+1.2e-5,0,0) (3,2,0) (4,2,0)           6e-6 from T5's, 1.2e-5 from T4's: a chain of two steps
DrawnShape rowOfTriangles() {
    const glm::dvec3 z(0.0, 0.0, 1.0);
    const std::vector<glm::dvec3> positions = {
        {0, 0, 0},        {1, 0, 0},        {0, 1, 0}, {1 + 4e-6, 0, 0},   {1, 1, 0}, {-0.0, 1, 0},
        {2, 0, 0},        {2 + 3e-6, 0, 0}, {2, 1, 0}, {3, 0, 0},          {4, 0, 0}, {3, 1, 0},
        {3 + 6e-6, 0, 0}, {4, 1, 0},        {4, 0, 0}, {3 + 1.2e-5, 0, 0}, {3, 2, 0}, {4, 2, 0},
    };
    DrawnShape drawn;
    for (const glm::dvec3& p : positions) drawn.corners.push_back(Corner{p, z});
    return drawn;
}

TEST(SharedExport, WeldJoinsWithinTheToleranceOfTheFirstPositionSentAndNeverByAChain) {
    DrawnShape drawn = rowOfTriangles();
    const ShapeSource source(drawn, *primitiveKindOf(SHAPE_CUBE), 1, 1);
    struct Case {
        double tolerance;
        std::uint64_t positions;  // distinct as numbers: the 18 corners but (4,0,0) again and the -0
        std::uint64_t points;     // written: those a kept triangle uses
        std::uint64_t dropped;
        bool chainJoined;  // T6's first corner joined to T4's
        double largestMove;
    };
    // 1e-5: (1,0,0) and its neighbour, the sliver's two, and T4's and T5's first corners join,
    // but not T6's, 1.2e-5 from the point T5's joined: 16 - 3 = 13 points, of which the sliver's
    // two are left unused with it. 0.01 takes T6's in as well, 1.2e-5 from T4's.
    const Case cases[] = {
        {0.0, 16, 16, 0, false, 0.0}, {1e-5, 16, 11, 1, false, 6e-6}, {kWeldToleranceMax, 16, 10, 1, true, 1.2e-5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("--weld " + std::to_string(c.tolerance));
        const Exported file = obj(source, welded(c.tolerance));
        EXPECT_EQ(file.weld.positions, c.positions);
        EXPECT_EQ(file.weld.points, c.points);
        EXPECT_EQ(file.weld.droppedTriangles, c.dropped);
        EXPECT_NEAR(file.weld.largestMove, c.largestMove, 1e-12);  // the differences of the sums, rounded
        const testsupport::ObjMesh mesh = testsupport::readObj(file.bytes);
        ASSERT_EQ(mesh.positions.size(), c.points);
        ASSERT_EQ(mesh.cornerVertex.size(), 3 * (6 - c.dropped));
        // T2's third corner, -0 sent after +0, is T1's third point, written with T1's +0
        EXPECT_EQ(mesh.cornerVertex[5], mesh.cornerVertex[2]);
        EXPECT_EQ(bitsOf(mesh.positions[mesh.cornerVertex[5]]), bitsOf(glm::dvec3(0, 1, 0)));
        const std::size_t t5 = 3 * (4 - c.dropped);  // T5's first corner
        const std::size_t t6 = t5 + 3;
        if (c.tolerance > 0.0) {
            EXPECT_EQ(mesh.cornerVertex[3], mesh.cornerVertex[1]);        // T2's first corner is T1's second
            EXPECT_EQ(mesh.cornerVertex[t5], mesh.cornerVertex[t5 - 3]);  // T5's first is T4's
            EXPECT_EQ(bitsOf(mesh.positions[mesh.cornerVertex[t5]]), bitsOf(glm::dvec3(3, 0, 0)));  // never an average
        } else {
            EXPECT_NE(mesh.cornerVertex[3], mesh.cornerVertex[1]);
        }
        EXPECT_EQ(mesh.cornerVertex[t6] == mesh.cornerVertex[t5 - 3], c.chainJoined);
        EXPECT_EQ(bitsOf(mesh.positions[mesh.cornerVertex[t6]]),
                  bitsOf(glm::dvec3(c.chainJoined ? 3.0 : 3 + 1.2e-5, 0, 0)));
    }
    // indexed, the -0 is a position of its own: lossless
    const testsupport::ObjMesh shared = testsupport::readObj(obj(source, indexed()).bytes);
    EXPECT_EQ(shared.positions.size(), 17u);
    EXPECT_EQ(bitsOf(shared.positions[shared.cornerVertex[5]]), bitsOf(glm::dvec3(-0.0, 1, 0)));
}

// The positions a primitive sends, each distinct one numbered as a weld numbers them.
class SentPositions final : public glrecorder::GeometrySink {
public:
    explicit SentPositions(std::size_t expected) : positions(expected) {}
    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        for (const glrecorder::SentVertex* corner : {&a, &b, &c}) positions.numberOf(corner->position);
    }
    PositionIndex positions;
};

// Near the sphere's poles and the cone's apex the rings shrink: once a ring's neighbours lie
// closer than the tolerance, joining every two points within it would join the whole ring, and
// then the ring after, carrying points many times the tolerance off (at 1000 x 1000 with 5e-5 the
// cone's apex came down to y = 0.485, 0.015 off). No position may end farther than the tolerance
// from where it was sent, and each point is the first sent of those joined into it; the weld's
// largest move is the farthest any went. The counts and tolerances are the ones that carried
// points off, and a sound weld of each shape.
TEST(SharedExport, NoPositionEndsFartherThanTheToleranceFromWhereItWasSent) {
    struct Case {
        OBJ_TYPE type;
        Counts counts;
        double tolerance;
    };
    const Case cases[] = {
        {SHAPE_CONE, {1000, 1000}, 5e-5}, {SHAPE_SPHERE, {1000, 1000}, 1e-5}, {SHAPE_SPHERE, {40, 40}, 0.01},
        {SHAPE_CONE, {40, 40}, 0.01},     {SHAPE_TORUS, {300, 300}, 1e-3},    {SHAPE_CYLINDER, {300, 300}, 2e-3},
        {SHAPE_CUBE, {60, 60}, 1e-5},
    };
    PrimitiveSet all;
    for (const Case& c : cases) {
        const PrimitiveKind& kind = *primitiveKindOf(c.type);
        SCOPED_TRACE(caseName(kind, c.counts) + " --weld " + std::to_string(c.tolerance));
        const ShapeSource source(kind.in(all), kind, c.counts.x, c.counts.y);
        SentPositions sent(1000);
        source.sendTriangles(sent);
        const Welding welding = weldPositions(sent.positions, c.tolerance);
        ASSERT_EQ(welding.pointOf.size(), sent.positions.size());
        std::size_t movedTooFar = 0;
        std::size_t notFirst = 0;
        double farthest = 0.0;
        for (std::size_t n = 0; n < sent.positions.size(); ++n) {
            const std::uint32_t point = welding.pointOf[n];
            const double move = glm::distance(sent.positions[n], sent.positions[point]);
            if (move > c.tolerance) ++movedTooFar;
            if (point > n || welding.pointOf[point] != point) ++notFirst;
            farthest = std::max(farthest, move);
        }
        EXPECT_EQ(movedTooFar, 0u);
        EXPECT_EQ(notFirst, 0u);
        EXPECT_EQ(welding.largestMove, farthest);
        EXPECT_GT(farthest, 0.0);
    }
}

// The weld's cubes are counted from the lowest coordinate and grow with the positions' spread,
// so that a tolerance far below the coordinates' size neither divides by zero nor runs their
// places out of room; points still join exactly when they lie within the tolerance, far from the
// origin too.
TEST(SharedExport, WeldingHoldsForAnyToleranceInItsRange) {
    const double far = 1e6;
    const double step = std::nextafter(far, 2 * far) - far;  // one ulp there, 1.16e-10
    struct Case {
        glm::dvec3 a, b;
        double tolerance;
        bool joined;
    };
    const Case cases[] = {
        {{0.5, 0.5, 0.5}, {0.5 + 1e-12, 0.5, 0.5}, 1e-11, true},
        {{0.5, 0.5, 0.5}, {0.5 + 1e-12, 0.5, 0.5}, 1e-13, false},
        {{0.5, 0.5, 0.5}, {0.5 + 1e-12, 0.5, 0.5}, 0.0, false},
        {{far, far, far}, {far + step, far, far}, 1e-9, true},
        {{-far, 0, 0}, {-far - step, 0, 0}, 1e-11, false},
        {{0, 0, 0}, {-0.0, 0, 0}, 0.0, true},                             // one position already
        {{0, 0, 0}, {kWeldToleranceMax, 0, 0}, kWeldToleranceMax, true},  // within: at the tolerance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tolerance));
        PositionIndex positions(4);
        positions.numberOf(c.a);
        positions.numberOf(c.b);
        const Welding welding = weldPositions(positions, c.tolerance);
        ASSERT_EQ(welding.pointOf.size(), positions.size());
        EXPECT_EQ(welding.pointOf.front() == welding.pointOf.back(), c.joined);
        EXPECT_EQ(welding.pointOf.front(), 0u);  // a group's point is its first position
    }
}

// Many positions, sent shuffled, in small clumps far apart from each other: each clump within
// the tolerance of its first, so the weld makes each clump one point, its first sent, and joins
// nothing across clumps. The clumps fill a plane of cubes, some cubes' columns crowded, and lie
// either near the origin or spread a million apart on every axis, where cubes of twice the
// tolerance would take more than 64 bits side by side and larger ones are searched: every
// neighbour is found whatever the cubes' size.
TEST(SharedExport, WeldJoinsEachClumpIntoItsFirstWhereverTheClumpsLie) {
    const double tolerance = 1e-5;
    for (const double spread : {1.0, 1e6}) {
        SCOPED_TRACE(spread);
        std::vector<std::pair<glm::dvec3, std::size_t>> sent;  // a position and its clump
        std::size_t clump = 0;
        for (int i = 0; i < 60; ++i) {
            for (int j = 0; j < 60; ++j, ++clump) {
                // 7 tolerances apart on x, 3 on y: never within the tolerance of another clump's
                const glm::dvec3 centre = glm::dvec3(i * 7e-5, j * 3e-5, (i + j) % 3 * 1e-6) * spread;
                const int members = 1 + static_cast<int>(clump % 3);
                for (int k = 0; k < members; ++k) {
                    sent.emplace_back(centre + glm::dvec3(k * 2e-6, -k * 1e-6, k * 3e-6), clump);
                }
            }
        }
        // a fixed shuffle: each clump's members apart in the order sent, its first not always first
        for (std::size_t n = sent.size() - 1; n > 0; --n) std::swap(sent[n], sent[(n * 7919 + 13) % (n + 1)]);
        PositionIndex positions(sent.size());
        std::map<std::size_t, std::uint32_t> firstOfClump;
        for (const auto& [position, of] : sent) {
            const std::uint32_t number = positions.numberOf(position);
            firstOfClump.emplace(of, number);  // the first number of each clump is kept
        }
        ASSERT_EQ(positions.size(), sent.size());
        const Welding welding = weldPositions(positions, tolerance);
        std::size_t wrong = 0;
        for (std::size_t n = 0; n < sent.size(); ++n) {
            if (welding.pointOf[n] != firstOfClump.at(sent[n].second)) ++wrong;
        }
        EXPECT_EQ(wrong, 0u);
    }
}

// A coordinate that is not a finite number lies within no tolerance of anything (its distance is
// not a number): such a position stays a point of its own, and does not spread the cubes the
// others are searched in.
TEST(SharedExport, PositionsNotFiniteJoinNothingAndTheRestStillWeld) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    PositionIndex positions(8);
    for (const glm::dvec3& p :
         {glm::dvec3(0.25, 0.5, 0.0), glm::dvec3(nan, 0.5, 0.0), glm::dvec3(inf, -inf, 0.0), glm::dvec3(-inf, inf, nan),
          glm::dvec3(0.25 + 4e-6, 0.5, -3e-6), glm::dvec3(0.25, 0.5 + 2e-5, 0.0)})
        positions.numberOf(p);
    ASSERT_EQ(positions.size(), 6u);
    const Welding welding = weldPositions(positions, 1e-5);
    EXPECT_EQ(welding.pointOf, (std::vector<std::uint32_t>{0, 1, 2, 3, 0, 5}));
    EXPECT_EQ(welding.largestMove, glm::distance(positions[0], positions[4]));
}

// A weld that joins two corners of every triangle drawn would leave an empty solid, which reads
// as closed (no open edge): each export refuses it, writing nothing, and stats gives no figures;
// the message says which tolerance keeps some. Two triangles whose shortest edges are 2.5e-6 and
// 4e-7 long: the first stays below 2.5e-6, so 2.49e-6 keeps it, and nothing above 2.5e-6 keeps
// either. Corners that are one position collapse a triangle at any tolerance, 0 included.
TEST(SharedExport, AWeldThatLeavesNoTriangleIsRefusedAndSaysWhatKeepsSome) {
    const glm::dvec3 z(0.0, 0.0, 1.0);
    DrawnShape narrow;
    for (const glm::dvec3& p : {glm::dvec3(0, 0, 0), glm::dvec3(2.5e-6, 0, 0), glm::dvec3(0, 1, 0), glm::dvec3(5, 0, 0),
                                glm::dvec3(5, 4e-7, 0), glm::dvec3(6, 0, 0)}) {
        narrow.corners.push_back(Corner{p, z});
    }
    DrawnShape flat;
    for (const glm::dvec3& p : {glm::dvec3(0, 0, 0), glm::dvec3(-0.0, 0, 0), glm::dvec3(0, 1, 0)}) {
        flat.corners.push_back(Corner{p, z});
    }
    struct Case {
        DrawnShape* drawn;
        double tolerance;
        const char* said;  // "" when the weld keeps some
    };
    const Case cases[] = {
        {&narrow, 1e-5,
         "--weld 1e-05 leaves no triangle: each of the 2 drawn has two corners joined into one point; the largest "
         "TOL that keeps some is 2.49e-06"},
        {&narrow, 2.5e-6,
         "--weld 2.5e-06 leaves no triangle: each of the 2 drawn has two corners joined into one point; the largest "
         "TOL that keeps some is 2.49e-06"},
        {&narrow, 2.49e-6, ""},
        {&flat, 0.0,
         "--weld 0 leaves no triangle: the one drawn has two corners at one place, which no TOL keeps apart"},
        {&flat, kWeldToleranceMax,
         "--weld 0.01 leaves no triangle: the one drawn has two corners at one place, which no TOL keeps apart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const ShapeSource source(*c.drawn, *primitiveKindOf(SHAPE_CUBE), 1, 1);
        EXPECT_EQ(computeStats(source, c.tolerance).weldLeftNothing, c.said);
        const std::function<std::string(OutputBuffer&, WeldOutcome&)> writers[] = {
            [&](OutputBuffer& out, WeldOutcome& weld) {
                return testsupport::writeFormat("obj", source, welded(c.tolerance), false, out, weld);
            },
            [&](OutputBuffer& out, WeldOutcome& weld) {
                return testsupport::writeFormat("ply", source, welded(c.tolerance), false, out, weld);
            },
            [&](OutputBuffer& out, WeldOutcome& weld) {
                return testsupport::writeFormat("gltf", source, welded(c.tolerance), true, out, weld);
            },
            [&](OutputBuffer& out, WeldOutcome& weld) {
                return testsupport::writeFormat("stl", source, welded(c.tolerance), false, out, weld);
            },
        };
        for (const auto& write : writers) {
            std::string refused;
            const testsupport::Written written = writtenBytes([&](OutputBuffer& out) {
                WeldOutcome weld;
                refused = write(out, weld);
                EXPECT_EQ(weld.leftNothing, refused);
                return refused.empty();
            });
            EXPECT_EQ(refused, c.said);
            EXPECT_EQ(written.bytes.empty(), *c.said != '\0');  // refused: not a byte
        }
    }
}

// What an export of nothing holds, with each option: still a file of its format, and a weld
// that joined nothing. Counts of 0 and below draw nothing.
TEST(SharedExport, ExportsOfNothingAreEmptyFilesOfTheirFormat) {
    PrimitiveSet all;
    const std::pair<OBJ_TYPE, Counts> nothing[] = {
        {SHAPE_CUBE, {0, 5}}, {SHAPE_TORUS, {-3, 7}}, {SHAPE_SPHERE, {0, 0}}};
    for (const auto& [type, counts] : nothing) {
        const PrimitiveKind& kind = *primitiveKindOf(type);
        const ShapeSource source(kind.in(all), kind, counts.x, counts.y);
        for (const VertexSharing& sharing : {perCorner(), indexed(), welded(1e-5), welded(kWeldToleranceMax)}) {
            SCOPED_TRACE(caseName(kind, counts) + " sharing " + std::to_string(static_cast<int>(sharing.kind)));
            const Exported objFile = obj(source, sharing, true);
            EXPECT_EQ(objFile.bytes.find("\nv "), std::string::npos);
            EXPECT_EQ(objFile.bytes.find("\nf "), std::string::npos);
            EXPECT_NE(objFile.bytes.find("\no " + std::string(kind.name) + "\n"), std::string::npos);
            EXPECT_EQ(objFile.weld.positions + objFile.weld.points + objFile.weld.droppedTriangles, 0u);
            EXPECT_EQ(objFile.weld.largestMove, 0.0);
            EXPECT_EQ(objFile.weld.leftNothing, "");  // nothing drawn: nothing for a weld to leave
            const testsupport::PlyMesh plyMesh = testsupport::readPly(ply(source, sharing).bytes);
            EXPECT_TRUE(plyMesh.wellFormed);
            EXPECT_TRUE(plyMesh.vertices.empty() && plyMesh.cornerVertex.empty());
            const testsupport::GlbFile glbFile = testsupport::readGlb(glb(source, sharing, true).bytes);
            EXPECT_TRUE(glbFile.wellFormed);
            EXPECT_FALSE(glbFile.hasBinChunk);
            for (const char* absent : {"buffers", "bufferViews", "accessors", "meshes", "nodes"})
                EXPECT_FALSE(glbFile.json.has(absent)) << absent;
            EXPECT_EQ(glbFile.json["asset"]["version"].text, "2.0");
            EXPECT_EQ(glbFile.json["scene"].kind, testsupport::Json::Kind::Number);
            EXPECT_EQ(glbFile.json["scene"].whole(), 0u);
            ASSERT_EQ(glbFile.json["scenes"].items.size(), 1u);
            EXPECT_TRUE(glbFile.json["scenes"][0].members.empty());
            const std::string stlBytes = stl(source, sharing).bytes;
            ASSERT_EQ(stlBytes.size(), 84u);
            EXPECT_EQ(testsupport::wordAt(stlBytes, 80), 0u);
        }
    }
}

}  // namespace
