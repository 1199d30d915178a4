#pragma once
// The page draws a frame when what it shows changes, and only then: whatever changes a setting,
// the step-through, the colouring, the canvas's size or its context asks for the next animation
// frame of the browser here, and however often it asks before that frame, one frame is drawn.
// The canvas keeps its picture in between. Each frame drawn is tessellated afresh.
#include "Colourings.h"

// The canvas and the second view, which share every setting but the counts.
void drawOnNextFrame();

// The second view alone: its counts, or its showing, changed.
void drawSecondViewOnNextFrame();

// The colouring the frames draw with at the panel's settings: none (lit) where render refuses
// the chosen one with them.
const Colouring* colouringShown();
