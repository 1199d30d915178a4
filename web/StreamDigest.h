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

// Sets the shared counts, then records the pass.
StreamDigest digestStream(Shape& shape, glrecorder::Pass pass, int segmentsX, int segmentsY, bool withText);
