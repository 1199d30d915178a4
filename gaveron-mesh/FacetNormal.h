#pragma once
// The unit normal of a triangle from its corners, in double precision: the side they wind
// counter-clockwise around. Zero for a triangle without area.
#include <glm/glm.hpp>

inline glm::dvec3 facetNormal(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
    const glm::dvec3 cross = glm::cross(b - a, c - a);
    const double length = glm::length(cross);
    return length > 0.0 ? cross / length : glm::dvec3(0.0);
}
