#pragma once
// The text form of the GL calls one pass of a primitive makes (the recorder's: one call a line,
// the function name, then each argument; numbers as printf("%a") of the value as a double),
// written call by call as the primitive makes them; nothing of the stream is kept.
#include "GlRecorder.h"
#include "OutputBuffer.h"
#include "Shape.h"

enum class DrawingPass { Surface, NormalLines };  // draw(), drawNormal()

// One call's line.
void writeCallLine(const glrecorder::Call& call, OutputBuffer& out);

// False when a write fails.
bool writeTrace(Shape& shape, DrawingPass pass, int segmentsX, int segmentsY, OutputBuffer& out);
