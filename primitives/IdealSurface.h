#pragma once
// The exact surfaces that the primitives approximate, in the canvas's model space, as signed
// distances: from p to the surface, negative inside the solid, of the size each primitive's
// header gives (Cube::Size, ...), exactly. The catalog's rows point at them (PrimitiveCatalog.h);
// gaveron-mesh's statistics measure against them.
#include <glm/glm.hpp>

double cubeDistance(glm::dvec3 p);      // about the origin
double cylinderDistance(glm::dvec3 p);  // about Y, centred on the origin
double coneDistance(glm::dvec3 p);      // about Y, the base below the apex, centred on the origin
double sphereDistance(glm::dvec3 p);    // about the origin
double torusDistance(glm::dvec3 p);     // about Z, its spine in the XY plane
