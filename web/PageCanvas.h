#pragma once
// The page's drawing area, as the viewer's canvas is on the desktop: owns one primitive of each
// kind and the settings the panel writes, selects the primitive, passes the counts on, and
// draws each frame through the frame layer, setting the context up on the first frame; with a
// colouring, through render's coloured frame, from the same row `gaveron-mesh render
// --color-by` draws.
#include <vector>

#include "Colourings.h"
#include "FirstTriangles.h"
#include "FrameSettings.h"
#include "PrimitiveCatalog.h"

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

    // How many triangles the selected primitive's draw() sends at the shared counts, by the
    // catalog's closed form.
    long surfaceTriangles() const;

    // The context was lost and a new one made: the next frame sets it up as a new context.
    void forgetContext() { contextWidth = contextHeight = -1; }

    // One frame into a drawing buffer of this size, in the GL the executable links, with the
    // step-through's first triangles of the surface; with a colouring, the surface coloured as
    // `gaveron-mesh render --color-by` colours it.
    void draw(int width, int height, const Colouring* colouring, FirstTriangles& surface);

    // The same frame at other counts, every triangle of the surface sent by surface, into a
    // context its caller has set up (the second view's): the shared counts are these for the
    // frame, and the panel's again after it.
    void drawAtCounts(int otherX, int otherY, const Colouring* colouring, frame::SurfaceSender& surface);

    // The primitives, for the checks that record a stream of one of them.
    PrimitiveSet& primitives() { return shapes; }

private:
    // The frame at the shared counts, lit or coloured, the surface sent by sender, shown of its
    // triangles drawn by a colouring that draws them as sent.
    void drawShape(const Colouring* colouring, frame::SurfaceSender& sender, long shown);

    OBJ_TYPE currentType = SHAPE_CUBE;
    Shape* currentShape;
    int contextWidth = -1;  // the size the context was set up for; -1 before the first frame
    int contextHeight = -1;
    // The corners of the triangles a colouring draws as sent, refilled each frame; room for the
    // most any primitive sends at the panel's largest counts, made once, so that no frame
    // allocates.
    std::vector<float> corners;
};

// The page's one canvas.
PageCanvas& pageCanvas();
