/*
 * Defines cosf, sinf and sincosf in the program itself, so the primitives' calls arrive here, have
 * their angle noted and go on to the C library. Noting happens only while caught points at a
 * vector, which anglesThePrimitivesUse arranges around its drawing. libcResultsAt calls the
 * library's functions directly and notes nothing. The pointer is shared without a lock, so the
 * drawing has to stay on one thread.
 */
#include "UsedAngles.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FloatBits.h"
#include "GlRecorder.h"
#include "PrimitiveCatalog.h"
#include "SettingRanges.h"

namespace {

using CosfFunction = float (*)(float);
using SincosfFunction = void (*)(float, float*, float*);

// The C library's own functions, behind the definitions below.
template <typename Function>
Function libcFunction(const char* name) {
    // RTLD_NEXT skips the definitions in this program; a plain lookup could find the wrapper,
    // which would then call itself without end.
    void* found = dlsym(RTLD_NEXT, name);
    if (!found) {
        std::fprintf(stderr, "trig: the C library has no %s\n", name);
        std::exit(1);
    }
    Function function = nullptr;
    // Copies the bits because C++ does not guarantee a cast from an object pointer to a function
    // pointer.
    std::memcpy(&function, &found, sizeof function);
    return function;
}

std::vector<std::uint32_t>* caught = nullptr;  // set while the primitives are drawn

void note(float angle) {
    if (caught) caught->push_back(trig::bitsOf(angle));
}

}  // namespace

extern "C" {

float cosf(float angle) {
    note(angle);
    static const CosfFunction libc = libcFunction<CosfFunction>("cosf");
    return libc(angle);
}

float sinf(float angle) {
    note(angle);
    static const CosfFunction libc = libcFunction<CosfFunction>("sinf");
    return libc(angle);
}

void sincosf(float angle, float* sine, float* cosine) {
    note(angle);
    static const SincosfFunction libc = libcFunction<SincosfFunction>("sincosf");
    libc(angle, sine, cosine);
}

}  // extern "C"

namespace trig {

std::vector<std::uint32_t> anglesThePrimitivesUse() {
    std::vector<std::uint32_t> angles;
    caught = &angles;
    PrimitiveSet shapes;
    // the calls themselves are of no interest here: counted, not kept
    const glrecorder::RecordingScope discard(glrecorder::Mode::Discard);
    for (const PrimitiveKind& kind : kPrimitiveKinds) {
        Shape& shape = shapes.of(kind.type);
        for (int x = kSegmentsMin; x <= kSegmentsMax; ++x) {
            for (int y = kSegmentsMin; y <= kSegmentsMax; ++y) {
                shape.setSegments(x, y);
                shape.draw();
                shape.drawNormal();
                // Done after every pair, so the vector stays near the number of distinct angles
                // instead of growing with every call made.
                std::sort(angles.begin(), angles.end());
                angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
            }
        }
    }
    // The vector is local, so the pointer must not outlive this function.
    caught = nullptr;
    return angles;
}

LibcResults libcResultsAt(float angle) {
    static const SincosfFunction libcSincosf = libcFunction<SincosfFunction>("sincosf");
    static const CosfFunction libcCosf = libcFunction<CosfFunction>("cosf");
    static const CosfFunction libcSinf = libcFunction<CosfFunction>("sinf");
    LibcResults results{};
    // sincosf takes the sine's address first, the reverse of the field order in LibcResults.
    libcSincosf(angle, &results.sincosSine, &results.sincosCosine);
    results.cosine = libcCosf(angle);
    results.sine = libcSinf(angle);
    return results;
}

}  // namespace trig
