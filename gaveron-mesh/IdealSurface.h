#pragma once
// The exact surfaces that the primitives approximate, in the canvas's model space: the unit
// cube, the cylinder and the cone of radius 0.5 and height 1 about Y, the sphere of radius 0.5,
// and the torus of spine radius 0.35 and tube radius 0.15 about Z.
#include <glm/glm.hpp>

#include "Shape.h"

// Distance from p to the surface, negative inside the solid.
double signedDistanceToSurface(OBJ_TYPE type, glm::dvec3 p);
