// Writes the two tables the page's cosine and sine are built with, from the C library this
// program runs on (glibc, as the desktop's):
//   AngleExceptions.inc  the angles where glibc's result is not cos or sin in double rounded to
//                        float, with glibc's result
//   UsedAngles.inc       every angle the primitives evaluate, for the checks that run in wasm
// Usage: gaveron-angle-exceptions OUTPUT_DIRECTORY
#include <cstdio>
#include <string>
#include <vector>

#include "FloatBits.h"
#include "GlibcTrig.h"
#include "UsedAngles.h"

namespace {

using trig::bitsOf;
using trig::floatOf;

// The angle stays as bits, ready to be printed and searched for; the value stays a float until
// writeTable turns it into bits.
struct Exception {
    std::uint32_t angle;
    float value;
};

// Writes one row per entry in the order given. Bits carry the floats exactly, and the trailing
// comment shows the same pair as hexadecimal floats: an angle of 1.0 becomes 0x3f800000 with
// 0x1p+0 beside it.
void writeTable(std::FILE* out, const char* name, const std::vector<Exception>& entries) {
    std::fprintf(out, "constexpr AngleException %s[] = {\n", name);
    for (const Exception& entry : entries) {
        std::fprintf(out, "    {0x%08xu, 0x%08xu},  // %a: %a\n", entry.angle, bitsOf(entry.value),
                     static_cast<double>(floatOf(entry.angle)), static_cast<double>(entry.value));
    }
    std::fprintf(out, "};\n");
}

std::FILE* openOutput(const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) std::perror(path.c_str());
    return out;
}

}  // namespace

// Exits with 2 for a wrong argument count and with 1 when the library disagrees with itself or a
// file can't be written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];
    const std::vector<std::uint32_t> angles = trig::anglesThePrimitivesUse();
    std::vector<Exception> cosines;
    std::vector<Exception> sines;
    // The angles arrive in increasing order of their bits and are appended in that order, which
    // leaves both tables sorted as the binary search in GlibcTrig.cpp needs.
    for (std::uint32_t bits : angles) {
        const float angle = floatOf(bits);
        const trig::LibcResults libc = trig::libcResultsAt(angle);
        // A table holds one value per angle for both the single and the combined function, so they
        // have to agree. Bits are compared because == would take 0.0 and -0.0 for equal. The
        // program stops here before any output file is opened.
        if (bitsOf(libc.cosine) != bitsOf(libc.sincosCosine) || bitsOf(libc.sine) != bitsOf(libc.sincosSine)) {
            std::fprintf(stderr, "%s: at %a the C library's sincosf and cosf or sinf differ\n", argv[0],
                         static_cast<double>(angle));
            return 1;
        }
        // An angle where the rounded double already gives the library's bits needs no row: the
        // lookup falls back on that same computation.
        if (bitsOf(libc.sincosCosine) != bitsOf(trig::roundedCosine(angle)))
            cosines.push_back({bits, libc.sincosCosine});
        if (bitsOf(libc.sincosSine) != bitsOf(trig::roundedSine(angle))) sines.push_back({bits, libc.sincosSine});
    }

    std::FILE* exceptions = openOutput(directory + "/AngleExceptions.inc");
    if (!exceptions) return 1;
    std::fprintf(exceptions,
                 "// Written by gaveron-angle-exceptions from the C library's sincosf at the %zu angles\n"
                 "// the primitives evaluate: %zu cosines and %zu sines differ from the rounded double.\n",
                 angles.size(), cosines.size(), sines.size());
    writeTable(exceptions, "kCosineExceptions", cosines);
    writeTable(exceptions, "kSineExceptions", sines);
    // Buffered rows may reach the disk only at fclose, so its result counts as part of the write.
    // It is kept until the second file is closed too, and both are judged together.
    const bool exceptionsWritten = std::fclose(exceptions) == 0;

    std::FILE* used = openOutput(directory + "/UsedAngles.inc");
    if (!used) return 1;
    std::fprintf(used, "// Written by gaveron-angle-exceptions: the %zu angles the primitives evaluate, as bits.\n",
                 angles.size());
    std::fprintf(used, "constexpr std::uint32_t kUsedAngles[] = {\n");
    for (std::uint32_t bits : angles) std::fprintf(used, "    0x%08xu,\n", bits);
    std::fprintf(used, "};\n");
    const bool usedWritten = std::fclose(used) == 0;
    if (!exceptionsWritten || !usedWritten) {
        std::fprintf(stderr, "%s: could not write the tables in %s\n", argv[0], directory.c_str());
        return 1;
    }
    return 0;
}
