#include "StreamDigest.h"

#include <cstring>

#include "CallText.h"

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

class StreamHasher final : public glrecorder::CallObserver {
public:
    explicit StreamHasher(bool withText) : withText(withText) {}

    void onCall(const glrecorder::Call& call) override {
        ++calls;
        callHash = (callHash ^ static_cast<std::uint64_t>(call.function)) * kFnvPrime;
        callHash = (callHash ^ static_cast<std::uint64_t>(call.argumentCount)) * kFnvPrime;
        for (int i = 0; i < call.argumentCount; ++i) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &call.arguments[i], sizeof bits);
            callHash = (callHash ^ bits) * kFnvPrime;
        }
        if (!withText) return;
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

StreamDigest digestStream(Shape& shape, glrecorder::Pass pass, int segmentsX, int segmentsY, bool withText) {
    StreamHasher hasher(withText);
    glrecorder::recordPass(shape, pass, segmentsX, segmentsY, hasher);
    return {hasher.callHash, withText ? hasher.textHash : 0, hasher.calls};
}
