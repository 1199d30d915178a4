// The page's cosf, sinf and sincosf, and its hypot (GlibcHypot.h). Linked before the C library,
// these definitions take the place of musl's for every caller (the primitives, GLM's rotations,
// the exact surfaces' distances), so the page's stream and figures are the desktop's. The
// compiler may fuse a cosf and a sinf of one angle into sincosf, as it does for the desktop: all
// three are defined.
#include "GlibcHypot.h"
#include "GlibcTrig.h"

extern "C" {

float cosf(float angle) { return trig::cosine(angle); }

float sinf(float angle) { return trig::sine(angle); }

void sincosf(float angle, float* sine, float* cosine) {
    *sine = trig::sine(angle);
    *cosine = trig::cosine(angle);
}

double hypot(double x, double y) { return trig::hypotenuse(x, y); }

}  // extern "C"
