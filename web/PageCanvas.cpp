#include "PageCanvas.h"

#include <GL/gl.h>

#include <cstdio>

#include "CanvasFrame.h"

PageCanvas::PageCanvas()
    : segmentsX(Shape::m_segmentsX), segmentsY(Shape::m_segmentsY), currentShape(&shapes.of(currentType)) {}

void PageCanvas::setShape(OBJ_TYPE type) {
    currentType = type;
    currentShape = &shapes.of(type);
    printf("set shape to: %d\n", static_cast<int>(type));
}

void PageCanvas::setSegments() { currentShape->setSegments(segmentsX, segmentsY); }

void PageCanvas::draw(int width, int height, FillColouring* colouring) {
    // a new context, or one whose size changed, is set up again, as the toolkit has it
    if (width != contextWidth || height != contextHeight) {
        printf("establishing GL context\n");
        frame::setUpContext(width, height, frame::kCameraEye);
        contextWidth = width;
        contextHeight = height;
    }
    if (!colouring) {
        frame::draw(settings, *currentShape);
        return;
    }
    // the surface filled on both faces, whatever the panel's Fill, then the wireframe over it
    frame::beginFrame(settings);
    frame::drawAxis();
    glPushMatrix();
    if (settings.normals) frame::drawNormalPass(*currentShape);
    colouring->beforeFill(*currentShape);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    frame::drawFilledPass(*currentShape);
    colouring->afterFill();
    if (settings.wireframe) frame::drawWireframePass(*currentShape);
    glPopMatrix();
}

PageCanvas& pageCanvas() {
    static PageCanvas canvas;
    return canvas;
}
