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

            // glTF: the same, with the normal glTF is given, 32-bit indices, and the bounds kept
            const testsupport::GlbFile plainGlb = testsupport::readGlb(glb(source, perCorner(), true).bytes);
            const testsupport::GlbFile sharedGlb = testsupport::readGlb(glb(source, indexed(), true).bytes);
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
                EXPECT_EQ(stats.largestMove, pointsOf(sent, tolerance).largestMove);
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
                for (std::size_t facet = 0; facet < stats.weldedFaces; ++facet) {
                    for (int k = 0; k < 3; ++k) {
                        const std::size_t at = 84 + 50 * facet + 12 * (k + 1);
                        const glm::vec3 corner(testsupport::floatAt(stlBytes, at),
                                               testsupport::floatAt(stlBytes, at + 4),
                                               testsupport::floatAt(stlBytes, at + 8));
                        ASSERT_TRUE(sameBits(corner, glm::vec3(mesh.positions[mesh.cornerVertex[3 * facet + k]])))
                            << "facet " << facet;
                    }
                }
            }
        }
    }
}

// After welding the seams (within 1e-5), the cube at equal counts, the sphere, the cone and the
// torus are closed surfaces wound one way, as a printer or a modeller needs them: every edge
// borders two faces, crossed once each way, and V - E + F is 2 (0 for the torus, a surface of
// genus one). The cylinder's rims meet within 1e-5 only at small counts (below).
TEST(SharedExport, WeldedClosedPrimitivesAreClosedSurfacesWoundOneWay) {
    struct Case {
        OBJ_TYPE type;
        Counts counts;
        long long euler;
    };
    const Case cases[] = {
        {SHAPE_CUBE, {10, 10}, 2},   {SHAPE_CUBE, {3, 3}, 2},   {SHAPE_SPHERE, {10, 10}, 2},
        {SHAPE_SPHERE, {60, 60}, 2}, {SHAPE_SPHERE, {7, 3}, 2}, {SHAPE_CONE, {10, 10}, 2},
        {SHAPE_CONE, {60, 60}, 2},   {SHAPE_CONE, {7, 3}, 2},   {SHAPE_TORUS, {10, 10}, 0},
        {SHAPE_TORUS, {60, 60}, 0},  {SHAPE_TORUS, {7, 3}, 0},  {SHAPE_CYLINDER, {10, 10}, 2},
    };
    PrimitiveSet all;
    for (const Case& c : cases) {
        const PrimitiveKind& kind = *primitiveKindOf(c.type);
        SCOPED_TRACE(caseName(kind, c.counts));
        const ShapeSource source(kind.in(all), kind, c.counts.x, c.counts.y);
        const testsupport::ObjMesh mesh = testsupport::readObj(obj(source, welded(1e-5)).bytes);
        const Topology topology = topologyOf(mesh.cornerVertex);
        EXPECT_GT(topology.faces, 0u);
        EXPECT_EQ(topology.openEdges, 0u);
        EXPECT_EQ(topology.overusedEdges, 0u);
        EXPECT_TRUE(topology.orientedClosed);
        EXPECT_EQ(topology.euler, c.euler);
        EXPECT_EQ(2 * topology.edges, 3 * topology.faces);
    }
}

// The cylinder's top row drifts off its cap's rim by accumulated rounding: at 60 x 60 by more than
// 1e-5, so that the default weld leaves both rims open. stats, welding at a tolerance above the
// gap and below the rows' spacing (1/60), gives the gap as its largest move (a rim point joined to
// its neighbour across the gap); a weld just above it closes the cylinder, one just below leaves
// it open.
TEST(SharedExport, CylinderClosesOnceTheToleranceExceedsItsRimGap) {
    PrimitiveSet all;
    const PrimitiveKind& kind = *primitiveKindOf(SHAPE_CYLINDER);
    const ShapeSource source(kind.in(all), kind, 60, 60);
    const double gap = computeStats(source, 1e-4).largestMove;
    EXPECT_GT(gap, 1e-5);
    EXPECT_LT(gap, 1e-4);
    const Topology below = topologyOf(testsupport::readObj(obj(source, welded(gap * 0.99)).bytes).cornerVertex);
    const Topology above = topologyOf(testsupport::readObj(obj(source, welded(gap * 1.01)).bytes).cornerVertex);
    EXPECT_GT(below.openEdges, 0u);
    EXPECT_EQ(above.openEdges, 0u);
    EXPECT_TRUE(above.orientedClosed);
    EXPECT_EQ(above.euler, 2);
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

// The weld searches cubes no smaller than a billionth, so that a tolerance far below the
// coordinates' size neither divides by zero nor clamps every point into a few cubes; points
// still join exactly when they lie within the tolerance, far from the origin too.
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

// What an export of nothing holds, with each option: still a file of its format.
TEST(SharedExport, ExportsOfNothingAreEmptyFilesOfTheirFormat) {
    PrimitiveSet all;
    const PrimitiveKind& kind = *primitiveKindOf(SHAPE_CUBE);
    const ShapeSource source(kind.in(all), kind, 0, 5);
    for (const VertexSharing& sharing : {perCorner(), indexed(), welded(1e-5)}) {
        SCOPED_TRACE(static_cast<int>(sharing.kind));
        const std::string objText = obj(source, sharing, true).bytes;
        EXPECT_EQ(objText.find("\nv "), std::string::npos);
        EXPECT_EQ(objText.find("\nf "), std::string::npos);
        EXPECT_NE(objText.find("\no cube\n"), std::string::npos);
        const testsupport::PlyMesh plyMesh = testsupport::readPly(ply(source, sharing).bytes);
        EXPECT_TRUE(plyMesh.wellFormed);
        EXPECT_TRUE(plyMesh.vertices.empty() && plyMesh.cornerVertex.empty());
        const testsupport::GlbFile glbFile = testsupport::readGlb(glb(source, sharing, true).bytes);
        EXPECT_TRUE(glbFile.wellFormed);
        EXPECT_FALSE(glbFile.hasBinChunk);
        EXPECT_FALSE(glbFile.json.has("buffers"));
        EXPECT_FALSE(glbFile.json.has("meshes"));
        ASSERT_EQ(glbFile.json["scenes"].items.size(), 1u);
        EXPECT_FALSE(glbFile.json["scenes"][0].has("nodes"));
        const std::string stlBytes = stl(source, sharing).bytes;
        ASSERT_EQ(stlBytes.size(), 84u);
        EXPECT_EQ(testsupport::wordAt(stlBytes, 80), 0u);
    }
}

}  // namespace
