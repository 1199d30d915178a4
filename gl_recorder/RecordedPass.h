#pragma once
// The two passes a primitive draws, and the one way a pass is run against the recorder: the
// counts set, a discarding scope opened for whoever reads the calls, then draw() or drawNormal().
// The shape is any type with setSegments(x, y), draw() and drawNormal(): the primitives stand
// above the recorder, which knows them only by these three.
#include "CallInterpreter.h"
#include "GlRecorder.h"

namespace glrecorder {

enum class Pass { Surface, NormalLines };  // draw(), drawNormal()

template <class Drawn>
void drawPass(Drawn& shape, Pass pass) {
    switch (pass) {
        case Pass::Surface:
            shape.draw();
            return;
        case Pass::NormalLines:
            shape.drawNormal();
            return;
    }
}

// Every call of the pass goes to observer, and none is kept.
template <class Drawn>
void recordPass(Drawn& shape, Pass pass, int segmentsX, int segmentsY, CallObserver& observer) {
    shape.setSegments(segmentsX, segmentsY);
    const RecordingScope recording(Mode::Discard, &observer);
    drawPass(shape, pass);
}

// The pass's geometry goes to sink as the calls go by.
template <class Drawn>
StreamEnd interpretPass(Drawn& shape, Pass pass, int segmentsX, int segmentsY, GeometrySink& sink) {
    CallInterpreter interpreter(sink);
    recordPass(shape, pass, segmentsX, segmentsY, interpreter);
    return {interpreter.stackDepth(), interpreter.blockOpen()};
}

}  // namespace glrecorder
