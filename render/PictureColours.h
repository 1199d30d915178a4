#pragma once
// The colours of the pictures that colour the filled pass: a perceptual colour map for the order
// in which triangles are sent and for the distance from the exact surface, and one colour for
// each facing.
#include <cstddef>

#include <glm/glm.hpp>

struct NamedColour {
    glm::vec3 rgb;
    const char* name;  // as a caption names it
};

// Okabe and Ito's blue and vermilion, told apart with any colour vision.
inline constexpr NamedColour kFrontFaceColour{{0.0f, 0.447f, 0.698f}, "blue"};
inline constexpr NamedColour kBackFaceColour{{0.835f, 0.369f, 0.0f}, "orange"};

// The viridis colour map at t from 0 (dark purple) to 1 (yellow); t outside is taken at the end
// nearer to it.
glm::vec3 viridis(float t);

// The colour of the index-th of count triangles: the first at viridis(0), the last at viridis(1).
glm::vec3 orderColour(std::size_t index, std::size_t count);

// The distance scale of the error colouring: viridis over the decades from 10 to the low exponent
// (dark purple) to 10 to the high one (yellow), the same for every shape and count, so that two
// pictures compare by their colours and a finer count shows darker. Below the low end a point is
// within a few of a float's steps of the surface (a step is 6e-8 at the primitives' radius of
// 0.5): rounding, not tessellation. The high end is the primitives' size, which no chord error
// reaches (the coarsest, the sphere's at 3 x 3, is 0.24).
inline constexpr int kErrorScaleLowExponent = -7;
inline constexpr int kErrorScaleHighExponent = 0;

// The colour of a distance on that scale: its place between the ends' logarithms; zero and
// anything below the low end at the low end, anything above the high end at the high end.
glm::vec3 errorColour(double distance);
