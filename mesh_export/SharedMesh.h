#pragma once
// What an indexed or welded export writes from: one pass over the primitive numbers the value
// of each corner (its position, or its vertex as a binary file stores it) in a DistinctIndex and
// keeps four bytes a corner, the number of the vertex written for it (SharedMesh.cpp welds them).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <glm/glm.hpp>

#include "DistinctIndex.h"
#include "Formats.h"
#include "PlacedSource.h"

template <typename Value>
struct SharedMesh {
    static constexpr std::uint32_t kDropped = 0xffffffffu;

    SharedMesh(std::size_t expectedTriangles, Sameness sameness) : values(3 * expectedTriangles / 4 + 64, sameness) {
        vertexOf.reserve(3 * expectedTriangles);
    }

    DistinctIndex<Value> values;  // each distinct value, in the order first sent
    // Three a triangle sent, in order: the number of the vertex written for each corner, or
    // kDropped for the three corners of a triangle the weld collapsed.
    std::vector<std::uint32_t> vertexOf;
    // Once renumbered by the kept triangles (keepFirstUsed), the value each vertex written is, by
    // its number in values; before, every value is written, in its own order.
    bool renumbered = false;
    std::vector<std::uint32_t> valueOf;
    std::uint64_t keptTriangles = 0;

    std::uint64_t triangles() const { return vertexOf.size() / 3; }
    bool kept(std::size_t triangle) const { return vertexOf[3 * triangle] != kDropped; }
    std::size_t vertices() const { return renumbered ? valueOf.size() : values.size(); }
    const Value& vertex(std::size_t number) const { return values[renumbered ? valueOf[number] : number]; }
};

// What the triangles' corners are numbered by: the value of a SentVertex.
glm::dvec3 positionOf(const glrecorder::SentVertex& corner, const glrecorder::SentVertex& a,
                      const glrecorder::SentVertex& b, const glrecorder::SentVertex& c);
glm::dvec3 normalOf(const glrecorder::SentVertex& corner, const glrecorder::SentVertex& a,
                    const glrecorder::SentVertex& b, const glrecorder::SentVertex& c);

// How many triangles the source's primitive sends, to size the tables.
std::size_t expectedTriangles(const MeshSource& source);

// Numbers the value keyOf(corner, a, b, c) of each corner of the triangles a pass sends, a batch
// at a time: the numbers of the last corners reach the mesh at finish(), once the pass is over.
template <typename Value, typename KeyOf>
class CornerNumbering final : public glrecorder::GeometrySink {
public:
    CornerNumbering(SharedMesh<Value>& mesh, KeyOf keyOf) : m_mesh(mesh), m_keyOf(keyOf) {}

    void triangle(const glrecorder::SentVertex& a, const glrecorder::SentVertex& b,
                  const glrecorder::SentVertex& c) override {
        for (const glrecorder::SentVertex* corner : {&a, &b, &c})
            m_mesh.values.append(m_keyOf(*corner, a, b, c), m_mesh.vertexOf);
        ++m_mesh.keptTriangles;
    }

    void finish() { m_mesh.values.flush(m_mesh.vertexOf); }

private:
    SharedMesh<Value>& m_mesh;
    KeyOf m_keyOf;
};

// The triangles draw() sends, all kept, each distinct value of its corners a vertex, in the
// order first sent.
template <typename Value, typename KeyOf>
SharedMesh<Value> indexedMesh(const MeshSource& source, Sameness sameness, KeyOf keyOf) {
    SharedMesh<Value> mesh(expectedTriangles(source), sameness);
    CornerNumbering<Value, KeyOf> numbering(mesh, keyOf);
    source.sendTriangles(numbering);
    numbering.finish();
    return mesh;
}

// Renumbers the vertices by the kept triangles: each value that keep(triangle, values) leaves a
// triangle, once, in the order first used (valueOf), the rest dropped. values holds the three
// corners' value numbers, mapped by pointOf first (a weld's point, or the value itself).
template <typename Value, typename PointOf, typename Keep>
void keepFirstUsed(SharedMesh<Value>& mesh, PointOf pointOf, Keep keep) {
    constexpr std::uint32_t kDropped = SharedMesh<Value>::kDropped;
    std::vector<std::uint32_t> written(mesh.values.size(), kDropped);
    mesh.renumbered = true;
    mesh.valueOf.clear();
    mesh.keptTriangles = 0;
    std::uint32_t value[3];
    for (std::size_t first = 0; first < mesh.vertexOf.size(); first += 3) {
        std::uint32_t* corner = &mesh.vertexOf[first];
        for (int k = 0; k < 3; ++k) value[k] = pointOf(corner[k]);
        if (!keep(first / 3, value)) {
            corner[0] = corner[1] = corner[2] = kDropped;
            continue;
        }
        ++mesh.keptTriangles;
        for (int k = 0; k < 3; ++k) {
            if (written[value[k]] == kDropped) {
                written[value[k]] = static_cast<std::uint32_t>(mesh.valueOf.size());
                mesh.valueOf.push_back(value[k]);
            }
            corner[k] = written[value[k]];
        }
    }
}

// Welds a mesh numbered by position, equal numbers one (Sameness::Numbers), as the statistics
// weld it (PointWelding.h: none carried farther than the tolerance), each point written as the
// first position sent of those joined, the points numbered in the order the kept triangles first
// use them; a triangle with two corners in one point is dropped. What it did goes to outcome,
// with why not when it kept no triangle of those drawn (the mesh is not renumbered then).
void weldMesh(SharedMesh<glm::dvec3>& mesh, double tolerance, WeldOutcome& outcome);

// The positions draw() sends, welded so in the model's units, then the points placed as the source
// places what it sends.
SharedMesh<glm::dvec3> weldedMesh(const PlacedSource& source, double tolerance, WeldOutcome& outcome);
