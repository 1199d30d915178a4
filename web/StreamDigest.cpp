/*
 * Runs one pass of a shape with a hasher observing the recorder, and returns the running values as
 * its digest. Each call is folded in as it arrives, so the hasher stores no calls, and their order
 * affects the result.
 */
#include "StreamDigest.h"

#include <cstring>

#include "CallText.h"
#include "GlRecorder.h"

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

class StreamHasher final : public glrecorder::CallObserver {
public:
    explicit StreamHasher(bool withText) : withText(withText) {}

    void onCall(const glrecorder::Call& call) override {
        ++calls;
        // FNV-1a's xor-then-multiply step, but on whole 64-bit words; the text hash below goes
        // byte by byte.
        callHash = (callHash ^ static_cast<std::uint64_t>(call.function)) * kFnvPrime;
        callHash = (callHash ^ static_cast<std::uint64_t>(call.argumentCount)) * kFnvPrime;
        for (int i = 0; i < call.argumentCount; ++i) {
            std::uint64_t bits = 0;
            // Hashes the stored bits, so floating-point 0.0 and -0.0 differ although they compare
            // equal.
            std::memcpy(&bits, &call.arguments[i], sizeof bits);
            callHash = (callHash ^ bits) * kFnvPrime;
        }
        if (!withText) return;
        // The extra byte holds the newline that ends each call's text.
        char line[glrecorder::kCallTextMax + 1];
        char* end = glrecorder::appendCallText(line, call);
        *end++ = '\n';
        for (const char* c = line; c != end; ++c) textHash = (textHash ^ static_cast<unsigned char>(*c)) * kFnvPrime;
    }

    const bool withText;
    std::uint64_t callHash = kFnvOffset;
    std::uint64_t textHash = kFnvOffset;
    long calls = 0;
};

}  // namespace

// The counts stay set on the shape afterwards; a caller that needs the old ones must restore them.
StreamDigest digestStream(Shape& shape, StreamPass pass, int segmentsX, int segmentsY, bool withText) {
    shape.setSegments(segmentsX, segmentsY);
    StreamHasher hasher(withText);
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
    // Without text the hash is reported as 0, not as the untouched starting offset.
    return {hasher.callHash, withText ? hasher.textHash : 0, hasher.calls};
}
