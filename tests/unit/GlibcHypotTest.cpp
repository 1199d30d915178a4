// The page's hypot against the C library's here (glibc's), bit for bit: at the radii the exact
// surfaces measure (from floats and doubles near the primitives' size), at the scaled ends and
// at the special values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "GlibcHypot.h"

namespace {

void expectSame(double x, double y) {
    const double page = trig::hypotenuse(x, y);
    const double here = std::hypot(x, y);
    if (std::isnan(here)) {
        EXPECT_TRUE(std::isnan(page)) << std::hexfloat << x << " " << y;
        return;
    }
    EXPECT_EQ(page, here) << std::hexfloat << x << " " << y;
}

TEST(GlibcHypot, EqualsTheCLibrarysAtRandomPairs) {
    std::mt19937_64 random(25);
    std::uniform_real_distribution<double> near(-0.6, 0.6);
    std::uniform_real_distribution<double> exponent(-1070.0, 1020.0);
    for (int i = 0; i < 2000000; ++i) {
        const double x = near(random);
        const double y = near(random);
        expectSame(x, y);
        expectSame(static_cast<float>(x), static_cast<float>(y));  // a corner's coordinates
        if (i % 16 == 0)
            expectSame(std::ldexp(x, static_cast<int>(exponent(random))),
                       std::ldexp(y, static_cast<int>(exponent(random))));
        if (HasFailure()) return;
    }
}

TEST(GlibcHypot, EqualsTheCLibrarysAtSpecialValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             0.5,
                             3.0,
                             4.0,
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             inf,
                             -inf,
                             nan};
    for (const double x : values) {
        for (const double y : values) expectSame(x, y);
    }
    EXPECT_EQ(trig::hypotenuse(inf, nan), inf);  // an infinite side wins over no number
}

}  // namespace
