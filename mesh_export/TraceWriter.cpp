#include "TraceWriter.h"

#include "CallText.h"
#include "GlRecorder.h"

namespace {

class LineWriter final : public glrecorder::CallObserver {
public:
    explicit LineWriter(OutputBuffer& out) : m_out(out) {}
    void onCall(const glrecorder::Call& call) override { writeCallLine(call, m_out); }

private:
    OutputBuffer& m_out;
};

}  // namespace

void writeCallLine(const glrecorder::Call& call, OutputBuffer& out) {
    char* at = glrecorder::appendCallText(out.room(glrecorder::kCallTextMax + 1), call);
    *at++ = '\n';
    out.commit(at);
}

bool writeTrace(Shape& shape, DrawingPass pass, int segmentsX, int segmentsY, OutputBuffer& out) {
    shape.setSegments(segmentsX, segmentsY);
    LineWriter lines(out);
    const glrecorder::RecordingScope recording(glrecorder::Mode::Discard, &lines);
    if (pass == DrawingPass::Surface) {
        shape.draw();
    } else {
        shape.drawNormal();
    }
    return !out.failed();
}
