#pragma once
#include <glm/glm.hpp>

// What one frame is drawn with: the canvas's settings as its panel leaves them.
struct FrameSettings {
    glm::vec3 rotation{0.0f};  // degrees about X, then Y, then Z
    float scale = 1.0f;        // uniform
    bool normals = false;      // the normal-line pass
    bool wireframe = false;    // the wireframe pass
    bool fill = true;          // the filled pass
    bool smooth = false;       // smooth shading; flat otherwise
};
