#pragma once
// The colours of the pictures that colour the filled pass: a perceptual colour map for the order
// in which triangles are sent, and one colour for each facing.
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
