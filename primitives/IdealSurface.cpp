#include "IdealSurface.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHalf = 0.5;
constexpr double kSpineRadius = 0.35;
constexpr double kTubeRadius = 0.15;

// Distance within a meridian half-plane (radius from the axis, height) to a segment.
double segmentDistance(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b) {
    const glm::dvec2 along = b - a;
    const double t = std::clamp(glm::dot(p - a, along) / glm::dot(along, along), 0.0, 1.0);
    return glm::length(p - (a + along * t));
}

}  // namespace

double cubeDistance(glm::dvec3 p) {
    const glm::dvec3 q = glm::abs(p) - glm::dvec3(kHalf);
    const double outside = glm::length(glm::max(q, glm::dvec3(0.0)));
    const double inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0);
    return outside + inside;
}

double cylinderDistance(glm::dvec3 p) {
    const glm::dvec2 q(std::hypot(p.x, p.z) - kHalf, std::fabs(p.y) - kHalf);
    const double outside = glm::length(glm::max(q, glm::dvec2(0.0)));
    const double inside = std::min(std::max(q.x, q.y), 0.0);
    return outside + inside;
}

// The profile of the cone in its meridian half-plane is the base from the axis out to the rim
// and the slant from the rim up to the apex; the axis itself lies inside the solid.
double coneDistance(glm::dvec3 p) {
    const glm::dvec2 meridian(std::hypot(p.x, p.z), p.y);
    const glm::dvec2 axisFoot(0.0, -kHalf);
    const glm::dvec2 rim(kHalf, -kHalf);
    const glm::dvec2 apex(0.0, kHalf);
    const double distance = std::min(segmentDistance(meridian, axisFoot, rim), segmentDistance(meridian, rim, apex));
    // inside: above the base and below the slant, whose radius shrinks by 0.5 for each unit up
    const bool inside = meridian.y > -kHalf && meridian.x < kHalf * (kHalf - meridian.y);
    return inside ? -distance : distance;
}

double sphereDistance(glm::dvec3 p) { return glm::length(p) - kHalf; }

double torusDistance(glm::dvec3 p) {
    const double fromSpine = std::hypot(std::hypot(p.x, p.y) - kSpineRadius, p.z);
    return fromSpine - kTubeRadius;
}
