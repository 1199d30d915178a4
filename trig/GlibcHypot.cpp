#include "GlibcHypot.h"

#include <cmath>

namespace {

// Scaling that keeps the squares of large and tiny inputs normal.
constexpr double kScale = 0x1p-600;
constexpr double kLarge = 0x1p+511;
constexpr double kTiny = 0x1p-511;
// Below this fraction of the larger input the smaller one does not move the result.
constexpr double kNegligible = 0x1p-54;

// ax >= ay > 0, their squares in range: the rounded root, then one step that takes out the
// error of the rounded sum of squares, each product rounded on its own.
double corrected(double ax, double ay) {
    double h = std::sqrt(ax * ax + ay * ay);
    double t1;
    double t2;
    if (h <= 2.0 * ay) {
        const double delta = h - ay;
        t1 = ax * (2.0 * delta - ax);
        t2 = (delta - 2.0 * (ax - ay)) * delta;
    } else {
        const double delta = h - ax;
        t1 = 2.0 * delta * (ax - 2.0 * ay);
        t2 = (4.0 * delta - ay) * ay + delta * delta;
    }
    h -= (t1 + t2) / (2.0 * h);
    return h;
}

}  // namespace

namespace trig {

double hypotenuse(double x, double y) {
    if (std::isinf(x) || std::isinf(y)) return INFINITY;  // even beside a NaN
    if (std::isnan(x) || std::isnan(y)) return x + y;
    x = std::fabs(x);
    y = std::fabs(y);
    const double ax = x < y ? y : x;
    const double ay = x < y ? x : y;
    if (ax > kLarge) {
        if (ay <= ax * kNegligible) return ax + ay;
        return corrected(ax * kScale, ay * kScale) / kScale;
    }
    if (ay < kTiny) {
        if (ax >= ay / kNegligible) return ax + ay;
        return corrected(ax / kScale, ay / kScale) * kScale;
    }
    if (ay <= ax * kNegligible) return ax + ay;
    return corrected(ax, ay);
}

}  // namespace trig
