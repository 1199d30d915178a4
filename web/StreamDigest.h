#pragma once
// Digests of one primitive's stream for one pass and one pair of counts, made as the calls go
// by: FNV-1a (64 bits) over each call's function and the bits of its arguments, and, when asked
// for, over the very text `gaveron-mesh trace` writes for it, one call a line. The page and its
// checks under node compute them from the same source as the native program they are compared
// with, so equal digests mean equal calls, bit for bit.
#include <cstdint>

#include "RecordedPass.h"
#include "Shape.h"

struct StreamDigest {
    std::uint64_t callHash;
    std::uint64_t textHash;  // 0 unless asked for: the text costs ten times the calls
    long calls;
};

// Digests the calls it is handed as they go by, and hands each on to next when there is one (a
// back end that draws them): the digest of what a view draws, taken while it draws.
class StreamDigester final : public glrecorder::CallObserver {
public:
    explicit StreamDigester(bool withText, glrecorder::CallObserver* next = nullptr) : withText(withText), next(next) {}

    void onCall(const glrecorder::Call& call) override;
    StreamDigest digest() const { return {callHash, withText ? textHash : 0, calls}; }

private:
    static constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
    static constexpr std::uint64_t kFnvPrime = 1099511628211ull;

    const bool withText;
    glrecorder::CallObserver* const next;
    std::uint64_t callHash = kFnvOffset;
    std::uint64_t textHash = kFnvOffset;
    long calls = 0;
};

// Sets the shared counts, then records the pass.
StreamDigest digestStream(Shape& shape, glrecorder::Pass pass, int segmentsX, int segmentsY, bool withText);
