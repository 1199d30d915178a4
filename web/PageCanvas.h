#pragma once
// The page's drawing area, as the viewer's canvas is on the desktop: owns one primitive of each
// kind and the settings the panel writes, selects the primitive, passes the counts on, and
// draws each frame through the frame layer, setting the context up on the first frame.
#include "FrameSettings.h"
#include "PrimitiveCatalog.h"

// What a colouring of the surface does around the filled pass: sets the back end up for the
// primitive before, and puts it back after.
class FillColouring {
public:
    virtual void beforeFill(Shape& shape) = 0;
    virtual void afterFill() = 0;

protected:
    ~FillColouring() = default;
};

class PageCanvas {
    // First, so that the counts below start from the values it gives the shared ones.
    PrimitiveSet shapes;

public:
    PageCanvas();

    // Written by the page's panel (PagePanel.cpp), read every frame.
    FrameSettings settings;
    int segmentsX;  // requested counts, passed on by setSegments()
    int segmentsY;

    // Called by the radio buttons: selects the primitive and prints its trace line.
    void setShape(OBJ_TYPE type);
    // Called by the segment sliders: copies both requested counts into the shared ones.
    void setSegments();
    OBJ_TYPE shapeType() const { return currentType; }

    // The context was lost and a new one made: the next frame sets it up as a new context.
    void forgetContext() { contextWidth = contextHeight = -1; }

    // One frame into a drawing buffer of this size, in the GL the executable links; with a
    // colouring, its surface coloured as `gaveron-mesh render --color-by` colours it.
    void draw(int width, int height, FillColouring* colouring);

    // The primitives, for the checks that record a stream of one of them.
    PrimitiveSet& primitives() { return shapes; }

private:
    OBJ_TYPE currentType = SHAPE_CUBE;
    Shape* currentShape;
    int contextWidth = -1;  // the size the context was set up for; -1 before the first frame
    int contextHeight = -1;
};

// The page's one canvas.
PageCanvas& pageCanvas();
