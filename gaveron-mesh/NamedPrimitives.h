#pragma once
// One of each primitive, found by the name the command line uses.
#include <string>

#include "Cone.h"
#include "Cube.h"
#include "Cylinder.h"
#include "Sphere.h"
#include "Torus.h"

struct NamedPrimitives {
    Cube cube;
    Cylinder cylinder;
    Cone cone;
    Sphere sphere;
    Torus torus;

    // nullptr for a name that is not one of the five
    Shape* byName(const std::string& name) {
        if (name == "cube") return &cube;
        if (name == "cylinder") return &cylinder;
        if (name == "cone") return &cone;
        if (name == "sphere") return &sphere;
        if (name == "torus") return &torus;
        return nullptr;
    }
};
