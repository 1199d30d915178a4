/*
 * Looks an angle's bits up in a sorted table of exceptions and, where there is no row, rounds the
 * double-precision result to float.
 */
#include "GlibcTrig.h"

#include <algorithm>
#include <iterator>

#include "FloatBits.h"

namespace trig {
namespace {

// kCosineExceptions and kSineExceptions, written by the native build from glibc.
#include "AngleExceptions.inc"

// Finds the first row whose bits are not below the key; that row is a match only if its bits are
// equal, so a neighbouring float never borrows its value. The rows must be in increasing unsigned
// order, which puts negative angles after positive ones.
template <std::size_t N>
const AngleException* exceptionAt(const AngleException (&table)[N], float angle) {
    const std::uint32_t bits = bitsOf(angle);
    const AngleException* found = std::lower_bound(
        std::begin(table), std::end(table), bits,
        [](const AngleException& entry, std::uint32_t key) { return entry.angle < key; });
    return found != std::end(table) && found->angle == bits ? found : nullptr;
}

}  // namespace

float cosine(float angle) {
    const AngleException* entry = exceptionAt(kCosineExceptions, angle);
    return entry ? floatOf(entry->value) : roundedCosine(angle);
}

float sine(float angle) {
    const AngleException* entry = exceptionAt(kSineExceptions, angle);
    return entry ? floatOf(entry->value) : roundedSine(angle);
}

ExceptionTable cosineExceptions() { return {kCosineExceptions, static_cast<int>(std::size(kCosineExceptions))}; }
ExceptionTable sineExceptions() { return {kSineExceptions, static_cast<int>(std::size(kSineExceptions))}; }

}  // namespace trig
