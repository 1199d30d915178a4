#pragma once
// The angles the primitives hand to the C library's single-precision cosine and sine, found by
// drawing every primitive, both passes, at every pair of the panel's segment counts with the
// calls caught on their way to the C library; and the C library's own results there. Native
// only: it replaces the library's cosf, sinf and sincosf in the program that links it.
#include <cstdint>
#include <vector>

namespace trig {

// Each distinct angle once, as its bits, in increasing order of the bits.
std::vector<std::uint32_t> anglesThePrimitivesUse();

// What the C library's sincosf gives, the call the desktop's primitives make (the compiler
// fuses their cosf and sinf of one angle); and its cosf and sinf, which must agree with it.
struct LibcResults {
    float sincosCosine;
    float sincosSine;
    float cosine;
    float sine;
};
LibcResults libcResultsAt(float angle);

}  // namespace trig
