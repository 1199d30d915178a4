/*
 * Sends each GL call straight from the recorded pass to the output buffer as one line of text:
 * recordPass calls LineWriter, which hands the call to writeCallLine.
 */
#include "TraceWriter.h"

#include "CallText.h"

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
    // The extra byte is for the line break, which takes the place right after the text.
    char* at = glrecorder::appendCallText(out.room(glrecorder::kCallTextMax + 1), call);
    *at++ = '\n';
    out.commit(at);
}

bool writeTrace(Shape& shape, glrecorder::Pass pass, int segmentsX, int segmentsY, OutputBuffer& out) {
    LineWriter lines(out);
    glrecorder::recordPass(shape, pass, segmentsX, segmentsY, lines);
    return !out.failed();
}
