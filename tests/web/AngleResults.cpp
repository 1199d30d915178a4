// Prints, at every angle the primitives evaluate, what this program's C library gives: the bits
// of cosf and sinf, of cos and sin in double rounded to float, and of cos and sin in double.
// One line an angle:
//   ANGLE COSF SINF (float)COS (float)SIN COS SIN
// Built natively (glibc's) and for node (musl's double functions, the page's cosf and sinf) from
// this one source; the web tests compare the two outputs line for line.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// kUsedAngles, written by the native build (trig/AngleExceptionsMaker.cpp).
#include "UsedAngles.inc"

template <typename To, typename From>
To bitsOf(From value) {
    To bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

int main() {
    // read through a volatile, so the compiler cannot work any result out at compile time
    const volatile std::uint32_t* angles = kUsedAngles;
    for (std::size_t i = 0; i < sizeof kUsedAngles / sizeof kUsedAngles[0]; ++i) {
        const std::uint32_t bits = angles[i];
        float angle = 0.0f;
        std::memcpy(&angle, &bits, sizeof angle);
        const double wide = angle;
        const double cosine = std::cos(wide);
        const double sine = std::sin(wide);
        std::printf("%08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %016" PRIx64 " %016" PRIx64
                    "\n",
                    bits, bitsOf<std::uint32_t>(cosf(angle)), bitsOf<std::uint32_t>(sinf(angle)),
                    bitsOf<std::uint32_t>(static_cast<float>(cosine)), bitsOf<std::uint32_t>(static_cast<float>(sine)),
                    bitsOf<std::uint64_t>(cosine), bitsOf<std::uint64_t>(sine));
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
