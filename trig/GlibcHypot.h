#pragma once
// The page's hypot, equal to glibc's (2.36, without fused multiply-add) at every pair of doubles:
// the exact surfaces' distances (the cylinder's, the cone's and the torus's radius from an axis)
// go through it, and the page's figures are to be the command line's digit for digit. musl's
// hypot, which the page would take otherwise, rounds some results the other way.
namespace trig {

// sqrt(x * x + y * y), corrected once for the rounding of the sum (Borges, "An improved
// algorithm for hypot(a, b)", 2019), with the scaling that keeps the squares in range.
double hypotenuse(double x, double y);

}  // namespace trig
