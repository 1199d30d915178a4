/*
 * Turns the GL calls of one drawing pass into lines of text while the shape draws. writeTrace sets
 * writeCall as the recorder's observer, with the output buffer as its context, and each call it
 * sees goes through writeCallLine into that buffer. The mode and the observer are the recorder's
 * own state, so both are dealt with again before writeTrace returns.
 */
#include "TraceWriter.h"

#include <cstring>
#include <string>

#include "GlRecorder.h"
#include "HexFloatText.h"

namespace {

// A name and every argument: the longest call, gluLookAt, takes nine numbers.
constexpr std::size_t kLineMax = 64 + glrecorder::kMaxArguments * (1 + kHexFloatTextMax);

bool onlyNumbers(const glrecorder::Call& call) {
    for (int i = 0; i < call.argumentCount; ++i) {
        if (call.kinds[i] != glrecorder::ArgKind::Number) return false;
    }
    return true;
}

void writeCall(const glrecorder::Call& call, void* context) {
    writeCallLine(call, *static_cast<OutputBuffer*>(context));
}

}  // namespace

void writeCallLine(const glrecorder::Call& call, OutputBuffer& out) {
    if (!onlyNumbers(call)) {
        // enumerants, modes and masks are rare: the recorder names them
        std::string line = glrecorder::formatCall(call);
        line += '\n';
        out.append(line.data(), line.size());
        return;
    }
    // Room for the longest line is taken once, so the writes below go unchecked; commit then gets
    // the end actually reached.
    char* at = out.room(kLineMax);
    const std::size_t nameLength = std::strlen(call.name);
    std::memcpy(at, call.name, nameLength);
    at += nameLength;
    for (int i = 0; i < call.argumentCount; ++i) {
        *at++ = ' ';
        at = appendHexFloat(at, call.arguments[i]);
    }
    *at++ = '\n';
    out.commit(at);
}

bool writeTrace(Shape& shape, DrawingPass pass, int segmentsX, int segmentsY, OutputBuffer& out) {
    shape.setSegments(segmentsX, segmentsY);
    const glrecorder::Mode before = glrecorder::mode();
    glrecorder::setMode(glrecorder::Mode::Discard);
    glrecorder::setObserver(&writeCall, &out);
    if (pass == DrawingPass::Surface) {
        shape.draw();
    } else {
        shape.drawNormal();
    }
    // Cleared because the context points to the caller's buffer, which the recorder must not keep
    // using after the return.
    glrecorder::setObserver(nullptr, nullptr);
    glrecorder::setMode(before);
    return !out.failed();
}
