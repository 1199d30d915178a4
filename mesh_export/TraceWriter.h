#pragma once
// The text form of the GL calls one pass of a primitive makes (CallText.h: one call a line), each
// written as the primitive makes it; nothing of the stream is kept (TraceWriter.cpp).
#include "GlCall.h"
#include "OutputBuffer.h"
#include "RecordedPass.h"
#include "Shape.h"

// One call's line.
void writeCallLine(const glrecorder::Call& call, OutputBuffer& out);

// False when a write fails.
bool writeTrace(Shape& shape, glrecorder::Pass pass, int segmentsX, int segmentsY, OutputBuffer& out);
