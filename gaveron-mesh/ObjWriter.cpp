#include "ObjWriter.h"

#include <string>

#include "NumberText.h"

namespace {

void writeTriple(std::FILE* out, const char* keyword, glm::dvec3 value) {
    std::fprintf(out, "%s %s %s %s\n", keyword, roundTripText(value.x).c_str(), roundTripText(value.y).c_str(),
                 roundTripText(value.z).c_str());
}

}  // namespace

bool writeObj(const ModelMesh& mesh, bool withNormalLines, std::FILE* out) {
    std::fprintf(out, "# gaveron-mesh obj %s %d %d\n", mesh.shapeName.c_str(), mesh.segmentsX, mesh.segmentsY);
    std::fprintf(out, "# %zu triangles in the order draw() emits them, in model space; each vertex sent is\n",
                 mesh.triangleCount());
    std::fprintf(out, "# one v and one vn line, and every number reads back to the exact value sent\n");
    std::fprintf(out, "o %s\n", mesh.shapeName.c_str());
    for (const MeshVertex& vertex : mesh.triangleVertices) writeTriple(out, "v", vertex.position);
    for (const MeshVertex& vertex : mesh.triangleVertices) writeTriple(out, "vn", vertex.normal);
    for (std::size_t first = 1; first + 2 <= mesh.triangleVertices.size(); first += 3) {
        std::fprintf(out, "f %zu//%zu %zu//%zu %zu//%zu\n", first, first, first + 1, first + 1, first + 2, first + 2);
    }
    if (withNormalLines) {
        std::fprintf(out, "# %zu normal lines in the order drawNormal() emits them\n", mesh.lineCount());
        std::fprintf(out, "o %s_normal_lines\n", mesh.shapeName.c_str());
        for (const glm::dvec3& end : mesh.lineEnds) writeTriple(out, "v", end);
        const std::size_t before = mesh.triangleVertices.size();
        for (std::size_t first = before + 1; first + 1 <= before + mesh.lineEnds.size(); first += 2) {
            std::fprintf(out, "l %zu %zu\n", first, first + 1);
        }
    }
    return std::ferror(out) == 0;
}
