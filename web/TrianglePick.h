#pragma once
// The triangles of the page's surface found again outside the frame, for the inspector: the one
// a pixel shows, and one by its place in the order sent. Each search has the primitive send its
// surface afresh through the call interpreter, the same triangles the frame sends, placed in
// model space; the frame's own projection and modelview come from its own set-up calls, followed
// here as the page's back end follows them. Nothing is allocated.
#include <glm/glm.hpp>

#include "FrameSettings.h"
#include "GeometrySink.h"
#include "Shape.h"

// How the frame sees model space: its projection times its modelview (the scene's rotation and
// scale), the drawing buffer's size, and which winding faces the front.
struct FrameView {
    glm::mat4 toClip{1.0f};
    int width = 0;
    int height = 0;
    bool counterClockwise = true;
};

// The view a frame of these settings has in a drawing buffer of this size, from the calls the
// frame makes to set up a context and begin a frame.
FrameView frameViewOf(const FrameSettings& settings, int width, int height);

// The number (1 for the first sent) of the front-most of the first `shown` triangles at the
// pixel (column, row) of the drawing buffer, rows from the top, as the rasterizer finds it: the
// pixel's centre inside the triangle's corners on the screen, whichever way they wind, the
// least depth there winning and, of two at equal depth, the one sent first. 0 when none is.
long pickTriangle(Shape& shape, const FrameView& view, int column, int row, long shown);

// A triangle as sent: each corner with the normal current when it was sent.
struct SentTriangle {
    long number = 0;  // 1 for the first; 0 when the surface has no triangle of that number
    glrecorder::SentVertex corners[3];
};

// The triangle of that number (1 for the first) in the order the primitive sends them.
SentTriangle findTriangle(Shape& shape, long number);

// Whether the triangle faces the front in that view, as GL tells the faces apart.
bool facesFront(const SentTriangle& triangle, const FrameView& view);
