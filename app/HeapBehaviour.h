#pragma once
// How the viewer's heap behaves, chosen once at start, before the toolkit and GL allocate.

// Mesa's immediate mode and llvmpipe take each frame's passing buffers from the heap and free
// them when the frame ends. Fixed thresholds keep that memory for the next frame instead of
// handing it back to the system and faulting it in again. Nothing drawn changes.
void chooseHeapBehaviour();
