#include "StreamDigest.h"

#include <cstring>

#include "CallText.h"
#include "GlRecorder.h"

void StreamDigester::onCall(const glrecorder::Call& call) {
    ++calls;
    callHash = (callHash ^ static_cast<std::uint64_t>(call.function)) * kFnvPrime;
    callHash = (callHash ^ static_cast<std::uint64_t>(call.argumentCount)) * kFnvPrime;
    for (int i = 0; i < call.argumentCount; ++i) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &call.arguments[i], sizeof bits);
        callHash = (callHash ^ bits) * kFnvPrime;
    }
    if (withText) {
        char line[glrecorder::kCallTextMax + 1];
        char* end = glrecorder::appendCallText(line, call);
        *end++ = '\n';
        for (const char* c = line; c != end; ++c) textHash = (textHash ^ static_cast<unsigned char>(*c)) * kFnvPrime;
    }
    if (next) next->onCall(call);
}

StreamDigest digestStream(Shape& shape, StreamPass pass, int segmentsX, int segmentsY, bool withText) {
    shape.setSegments(segmentsX, segmentsY);
    StreamDigester hasher(withText);
    {
        const glrecorder::RecordingScope scope(glrecorder::Mode::Discard, &hasher);
        switch (pass) {
            case StreamPass::Surface:
                shape.draw();
                break;
            case StreamPass::Normals:
                shape.drawNormal();
                break;
        }
    }
    return hasher.digest();
}
