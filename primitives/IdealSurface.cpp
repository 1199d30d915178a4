#include "IdealSurface.h"

#include <algorithm>
#include <cmath>

#include "Cone.h"
#include "Cube.h"
#include "Cylinder.h"
#include "Sphere.h"
#include "Torus.h"

namespace {

// Distance within a meridian half-plane (radius from the axis, height) to a segment.
double segmentDistance(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b) {
    const glm::dvec2 along = b - a;
    const double t = std::clamp(glm::dot(p - a, along) / glm::dot(along, along), 0.0, 1.0);
    return glm::length(p - (a + along * t));
}

}  // namespace

double cubeDistance(glm::dvec3 p) {
    const glm::dvec3 q = glm::abs(p) - glm::dvec3(Cube::Size::kEdge / 2.0);
    const double outside = glm::length(glm::max(q, glm::dvec3(0.0)));
    const double inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0);
    return outside + inside;
}

double cylinderDistance(glm::dvec3 p) {
    const glm::dvec2 q(std::hypot(p.x, p.z) - Cylinder::Size::kRadius, std::fabs(p.y) - Cylinder::Size::kHeight / 2.0);
    const double outside = glm::length(glm::max(q, glm::dvec2(0.0)));
    const double inside = std::min(std::max(q.x, q.y), 0.0);
    return outside + inside;
}

// The profile of the cone in its meridian half-plane is the base from the axis out to the rim
// and the slant from the rim up to the apex; the axis itself lies inside the solid.
double coneDistance(glm::dvec3 p) {
    constexpr double kBaseRadius = Cone::Size::kBaseRadius;
    constexpr double kHalfHeight = Cone::Size::kHeight / 2.0;
    constexpr double kSlope = kBaseRadius / Cone::Size::kHeight;  // the radius lost for each unit up
    const glm::dvec2 meridian(std::hypot(p.x, p.z), p.y);
    const glm::dvec2 axisFoot(0.0, -kHalfHeight);
    const glm::dvec2 rim(kBaseRadius, -kHalfHeight);
    const glm::dvec2 apex(0.0, kHalfHeight);
    const double distance = std::min(segmentDistance(meridian, axisFoot, rim), segmentDistance(meridian, rim, apex));
    // inside: above the base and below the slant
    const bool inside = meridian.y > -kHalfHeight && meridian.x < kSlope * (kHalfHeight - meridian.y);
    return inside ? -distance : distance;
}

double sphereDistance(glm::dvec3 p) { return glm::length(p) - Sphere::Size::kRadius; }

double torusDistance(glm::dvec3 p) {
    const double fromSpine = std::hypot(std::hypot(p.x, p.y) - Torus::Size::kSpineRadius, p.z);
    return fromSpine - Torus::Size::kTubeRadius;
}
