/*
 * Folds a pass's calls into running hashes as they are sent: onCall mixes each call in before
 * handing it to next, and digestStream records one pass into a fresh StreamDigester and returns
 * its digest.
 */
#include "StreamDigest.h"

#include <cstring>

#include "CallText.h"

void StreamDigester::onCall(const glrecorder::Call& call) {
    ++calls;
    callHash = (callHash ^ static_cast<std::uint64_t>(call.function)) * kFnvPrime;
    // The count goes in ahead of the arguments, so it marks where each call's arguments end.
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
        // The cast keeps a negative char from sign-extending into the hash's upper bits.
        for (const char* c = line; c != end; ++c) textHash = (textHash ^ static_cast<unsigned char>(*c)) * kFnvPrime;
    }
    if (next) next->onCall(call);
}

StreamDigest digestStream(Shape& shape, glrecorder::Pass pass, int segmentsX, int segmentsY, bool withText) {
    StreamDigester hasher(withText);
    glrecorder::recordPass(shape, pass, segmentsX, segmentsY, hasher);
    return hasher.digest();
}
