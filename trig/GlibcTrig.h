#pragma once
// Single-precision cosine and sine that give, at every angle the primitives evaluate for the
// panel's segment counts, the very floats the GNU C library's cosf, sinf and sincosf give, so a
// program built on another C library (the page's musl) sends the desktop's stream bit for bit.
// glibc's single-precision results are not always the correctly rounded ones: the value here is
// the double-precision cos or sin rounded once to float, except at the angles a table made from
// glibc lists (AngleExceptionsMaker.cpp writes it; the trig tests check it).
#include <cmath>
#include <cstdint>

namespace trig {

float cosine(float angle);
float sine(float angle);

// One angle where glibc's result differs from the correctly rounded one: both as their bits.
struct AngleException {
    std::uint32_t angle;
    std::uint32_t value;
};

// The table's entries, sorted by angle bits.
struct ExceptionTable {
    const AngleException* entries;
    int count;
};
ExceptionTable cosineExceptions();
ExceptionTable sineExceptions();

// The path without the table: the double-precision result rounded once to float.
inline float roundedCosine(float angle) { return static_cast<float>(std::cos(static_cast<double>(angle))); }
inline float roundedSine(float angle) { return static_cast<float>(std::sin(static_cast<double>(angle))); }

}  // namespace trig
