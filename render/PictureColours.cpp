/*
 * Turns a place in the draw order or a distance from the surface into a colour. orderColour() and
 * errorColour() each reduce their input to a position from 0 to 1 and hand it to viridis(), which
 * interpolates in a fixed table. Clamping at the upper end is left to viridis(), so the callers
 * guard only the cases their own arithmetic cannot take.
 */
#include "PictureColours.h"

#include <cmath>
#include <cstddef>
#include <iterator>

namespace {

// viridis (van der Walt and Smith, matplotlib) at t = k / 32, read from matplotlib's 256-entry
// table at entry round(k * 255 / 32); linear between them it stays within 1.7 / 255 of that table.
constexpr glm::vec3 kViridis[] = {
    {0.267004f, 0.004874f, 0.329415f},  // 0/32
    {0.277018f, 0.050344f, 0.375715f},  // 1/32
    {0.282327f, 0.094955f, 0.417331f},  // 2/32
    {0.282884f, 0.135920f, 0.453427f},  // 3/32
    {0.278826f, 0.175490f, 0.483397f},  // 4/32
    {0.270595f, 0.214069f, 0.507052f},  // 5/32
    {0.258965f, 0.251537f, 0.524736f},  // 6/32
    {0.244972f, 0.287675f, 0.537260f},  // 7/32
    {0.229739f, 0.322361f, 0.545706f},  // 8/32
    {0.214298f, 0.355619f, 0.551184f},  // 9/32
    {0.199430f, 0.387607f, 0.554642f},  // 10/32
    {0.185556f, 0.418570f, 0.556753f},  // 11/32
    {0.172719f, 0.448791f, 0.557885f},  // 12/32
    {0.160665f, 0.478540f, 0.558115f},  // 13/32
    {0.149039f, 0.508051f, 0.557250f},  // 14/32
    {0.137770f, 0.537492f, 0.554906f},  // 15/32
    {0.127568f, 0.566949f, 0.550556f},  // 16/32
    {0.121148f, 0.592739f, 0.544641f},  // 17/32
    {0.120081f, 0.622161f, 0.534946f},  // 18/32
    {0.130067f, 0.651384f, 0.521608f},  // 19/32
    {0.153894f, 0.680203f, 0.504172f},  // 20/32
    {0.191090f, 0.708366f, 0.482284f},  // 21/32
    {0.239374f, 0.735588f, 0.455688f},  // 22/32
    {0.296479f, 0.761561f, 0.424223f},  // 23/32
    {0.360741f, 0.785964f, 0.387814f},  // 24/32
    {0.430983f, 0.808473f, 0.346476f},  // 25/32
    {0.506271f, 0.828786f, 0.300362f},  // 26/32
    {0.585678f, 0.846661f, 0.249897f},  // 27/32
    {0.668054f, 0.861999f, 0.196293f},  // 28/32
    {0.751884f, 0.874951f, 0.143228f},  // 29/32
    {0.835270f, 0.886029f, 0.102646f},  // 30/32
    {0.916242f, 0.896091f, 0.100717f},  // 31/32
    {0.993248f, 0.906157f, 0.143936f},  // 32/32
};

}  // namespace

// Scales t to a position in the table and blends the two neighbouring entries: t = 0.7 gives 22.4,
// so entry 22 plus 0.4 of the step to entry 23.
glm::vec3 viridis(float t) {
    constexpr std::size_t kSteps = std::size(kViridis) - 1;
    // Written as a negation so that NaN also lands here; it would pass a plain t <= 0 test and
    // then be cast to an index.
    if (!(t > 0.0f)) return kViridis[0];
    // Keeps below + 1 inside the table, as t = 1 would make below the last entry.
    if (t >= 1.0f) return kViridis[kSteps];
    const float position = t * static_cast<float>(kSteps);
    const std::size_t below = static_cast<std::size_t>(position);
    const float along = position - static_cast<float>(below);
    return kViridis[below] + (kViridis[below + 1] - kViridis[below]) * along;
}

glm::vec3 orderColour(std::size_t index, std::size_t count) {
    // A single triangle would divide by zero below, and a count of zero would wrap around.
    if (count < 2) return viridis(0.0f);
    // Divides in double because a float holds whole numbers exactly only up to 2^24.
    return viridis(static_cast<float>(static_cast<double>(index) / static_cast<double>(count - 1)));
}

glm::vec3 errorColour(double distance) {
    const double decade = std::log10(distance);  // -inf for 0, NaN below it
    // The negated test sends both -inf and NaN to the low end.
    if (!(decade > kErrorScaleLowExponent)) return viridis(0.0f);
    const double decades = static_cast<double>(kErrorScaleHighExponent - kErrorScaleLowExponent);
    // A distance of 0.001 has decade -3, so it lies at (-3 + 7) / 7, about 0.57. A distance of 10
    // gives 8 / 7, which viridis() takes as yellow.
    return viridis(static_cast<float>((decade - kErrorScaleLowExponent) / decades));
}
