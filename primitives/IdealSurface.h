#pragma once
// The exact surfaces that the primitives approximate, in the canvas's model space, as signed
// distances: from p to the surface, negative inside the solid. The catalog's rows point at them
// (PrimitiveCatalog.h); gaveron-mesh's statistics measure against them.
#include <glm/glm.hpp>

double cubeDistance(glm::dvec3 p);      // the unit cube about the origin
double cylinderDistance(glm::dvec3 p);  // radius 0.5, height 1, about Y
double coneDistance(glm::dvec3 p);      // base radius 0.5 at y = -0.5, apex at y = 0.5
double sphereDistance(glm::dvec3 p);    // radius 0.5
double torusDistance(glm::dvec3 p);     // spine radius 0.35, tube radius 0.15, about Z
