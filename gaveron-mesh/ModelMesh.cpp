#include "ModelMesh.h"

#include "GlRecorder.h"
#include "RecordedGeometry.h"

namespace {

meshgeometry::SentGeometry recordPass(Shape& shape, void (Shape::*pass)()) {
    glrecorder::setMode(glrecorder::Mode::Record);
    glrecorder::clear();
    (shape.*pass)();
    meshgeometry::SentGeometry geometry = meshgeometry::interpretCalls(glrecorder::calls());
    glrecorder::clear();
    return geometry;
}

}  // namespace

ModelMesh captureModelMesh(Shape& shape, const std::string& shapeName, int segmentsX, int segmentsY) {
    ModelMesh mesh;
    mesh.shapeName = shapeName;
    mesh.type = shape.getType();
    mesh.segmentsX = segmentsX;
    mesh.segmentsY = segmentsY;
    shape.setSegments(segmentsX, segmentsY);

    const meshgeometry::SentGeometry surface = recordPass(shape, &Shape::draw);
    for (const meshgeometry::Triangle& triangle : meshgeometry::trianglesOf(surface)) {
        for (const meshgeometry::SentVertex* corner : triangle.corner) {
            mesh.triangleVertices.push_back({corner->position, corner->normal});
        }
    }
    const meshgeometry::SentGeometry normalLines = recordPass(shape, &Shape::drawNormal);
    for (const meshgeometry::Segment& segment : meshgeometry::segmentsOf(normalLines)) {
        mesh.lineEnds.push_back(segment.from);
        mesh.lineEnds.push_back(segment.to);
    }
    return mesh;
}
