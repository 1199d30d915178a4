// The page's cosine and sine against glibc's, natively: at every angle the primitives evaluate
// for the panel's counts, trig::cosine and trig::sine give the very floats of glibc's sincosf
// (the call the desktop's primitives make), and the table of exceptions holds exactly the
// angles where the rounded double does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "FloatBits.h"
#include "GlibcTrig.h"
#include "UsedAngles.h"

namespace {

using trig::bitsOf;
using trig::floatOf;

const std::vector<std::uint32_t>& usedAngles() {
    static const std::vector<std::uint32_t> angles = trig::anglesThePrimitivesUse();
    return angles;
}

struct Function {
    const char* name;
    float (*page)(float);
    float (*rounded)(float);
    float trig::LibcResults::*glibc;
    trig::ExceptionTable (*table)();
};

const Function kFunctions[] = {
    {"cosine", trig::cosine, trig::roundedCosine, &trig::LibcResults::sincosCosine, trig::cosineExceptions},
    {"sine", trig::sine, trig::roundedSine, &trig::LibcResults::sincosSine, trig::sineExceptions},
};

}  // namespace

// For each count n of 3 to 60 the walks sum their steps in float: the sphere's longitudes from 0
// by 2 pi / n, n steps, among which lie the torus's two angles and the rims' one step 2 pi / n,
// and its latitudes from -pi / 2 by pi / n: 3,042 distinct floats. The first latitude, -pi / 2, is
// a constant whose cosine and sine an optimising compiler works out itself, so the C library is
// called at 3,041 of them, and at that one too where the compiler leaves it (the sanitizer build).
TEST(TrigTables, ThePrimitivesEvaluate3041Angles) {
    std::vector<std::uint32_t> called = usedAngles();
    const std::uint32_t firstLatitude = bitsOf(-glm::pi<float>() / 2.0f);
    called.erase(std::remove(called.begin(), called.end(), firstLatitude), called.end());
    EXPECT_EQ(called.size(), 3041u);
}

TEST(TrigTables, PageTrigonometryIsGlibcsAtEveryAngleUsed) {
    for (const Function& function : kFunctions) {
        SCOPED_TRACE(function.name);
        int differences = 0;
        for (std::uint32_t bits : usedAngles()) {
            const float angle = floatOf(bits);
            const float glibc = trig::libcResultsAt(angle).*function.glibc;
            if (bitsOf(function.page(angle)) != bitsOf(glibc) && ++differences <= 5) {
                ADD_FAILURE() << "at " << std::hexfloat << angle << " the page gives " << function.page(angle)
                              << ", glibc " << glibc;
            }
        }
        EXPECT_EQ(differences, 0);
    }
}

TEST(TrigTables, TheTableHoldsExactlyTheAnglesWhereRoundingDiffers) {
    for (const Function& function : kFunctions) {
        SCOPED_TRACE(function.name);
        std::vector<std::uint32_t> expected;
        for (std::uint32_t bits : usedAngles()) {
            const float angle = floatOf(bits);
            if (bitsOf(function.rounded(angle)) != bitsOf(trig::libcResultsAt(angle).*function.glibc)) {
                expected.push_back(bits);
            }
        }
        const trig::ExceptionTable table = function.table();
        std::vector<std::uint32_t> listed(table.count);
        for (int i = 0; i < table.count; ++i) listed[i] = table.entries[i].angle;
        EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));  // the lookup searches by bisection
        EXPECT_EQ(listed, expected);
        // note: glibc's single-precision results are not all correctly rounded, so some must be listed
        EXPECT_FALSE(expected.empty());
    }
}

TEST(TrigTables, GlibcsCosfAndSinfAgreeWithItsSincosf) {
    for (std::uint32_t bits : usedAngles()) {
        const trig::LibcResults libc = trig::libcResultsAt(floatOf(bits));
        ASSERT_EQ(bitsOf(libc.cosine), bitsOf(libc.sincosCosine)) << std::hexfloat << floatOf(bits);
        ASSERT_EQ(bitsOf(libc.sine), bitsOf(libc.sincosSine)) << std::hexfloat << floatOf(bits);
    }
}
