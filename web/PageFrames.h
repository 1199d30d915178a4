#pragma once
// The page draws a frame when what it shows changes, and only then: whatever changes a setting,
// the step-through, the colouring, the canvas's size or its context asks for the next animation
// frame of the browser here, and however often it asks before that frame, one frame is drawn.
// The canvas keeps its picture in between. Each frame drawn is tessellated afresh.
void drawOnNextFrame();
