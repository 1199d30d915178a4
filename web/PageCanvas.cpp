#include "PageCanvas.h"

#include <algorithm>
#include <cstdio>

#include "ColouredFrame.h"
#include "SettingRanges.h"

namespace {

std::size_t mostCornerFloats() {
    std::size_t most = 0;
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        const std::size_t triangles = sentCounts(kind, kSegmentsMax, kSegmentsMax).triangles;
        if (triangles > most) most = triangles;
    }
    return most * kFloatsPerTriangle;
}

}  // namespace

PageCanvas::PageCanvas()
    : segmentsX(Shape::m_segmentsX), segmentsY(Shape::m_segmentsY), currentShape(&shapes.of(currentType)) {
    corners.reserve(mostCornerFloats());
}

void PageCanvas::setShape(OBJ_TYPE type) {
    currentType = type;
    currentShape = &shapes.of(type);
    printf("set shape to: %d\n", static_cast<int>(type));
}

void PageCanvas::setSegments() { currentShape->setSegments(segmentsX, segmentsY); }

long PageCanvas::surfaceTriangles() const {
    // the shape drawn: the cube for a type outside the catalog, as the canvas selects it
    const PrimitiveKind& kind = *primitiveKindOf(currentShape->getType());
    return static_cast<long>(sentCounts(kind, Shape::m_segmentsX, Shape::m_segmentsY).triangles);
}

void PageCanvas::draw(int width, int height, const Colouring* colouring, FirstTriangles& surface) {
    // a new context, or one whose size changed, is set up again, as the toolkit has it
    if (width != contextWidth || height != contextHeight) {
        printf("establishing GL context\n");
        frame::setUpContext(width, height, frame::kCameraEye);
        contextWidth = width;
        contextHeight = height;
    }
    drawShape(colouring, surface, surface.shownOf(surfaceTriangles()));
}

void PageCanvas::drawAtCounts(int otherX, int otherY, const Colouring* colouring, frame::SurfaceSender& surface) {
    currentShape->setSegments(otherX, otherY);
    drawShape(colouring, surface, surfaceTriangles());
    currentShape->setSegments(segmentsX, segmentsY);
}

void PageCanvas::drawShape(const Colouring* colouring, frame::SurfaceSender& sender, long shown) {
    if (!colouring) {
        frame::draw(settings, *currentShape, sender);
        return;
    }
    const long triangles = surfaceTriangles();
    corners.clear();
    if (colouring->drawsCorners) {
        // at the counts in force: the panel's, or the second view's while it draws
        collectCorners(*currentShape, Shape::m_segmentsX, Shape::m_segmentsY,
                       corners);  // within the room made for them
        corners.resize(std::min(static_cast<std::size_t>(shown) * kFloatsPerTriangle, corners.size()));
    }
    drawColouredFrame(settings, {*currentShape, sender, static_cast<std::size_t>(triangles), corners}, *colouring);
}

PageCanvas& pageCanvas() {
    static PageCanvas canvas;
    return canvas;
}
