/*
 * Keeps one object of each primitive and turns an OBJ_TYPE into that object, as a Shape reference
 * valid while the struct lives, or into its name.
 */
#pragma once
// One of each primitive, for tests that walk all five.
#include <string>

#include "Cone.h"
#include "Cube.h"
#include "Cylinder.h"
#include "Sphere.h"
#include "Torus.h"

namespace testsupport {

struct AllPrimitives {
    Cube cube;
    Cylinder cylinder;
    Cone cone;
    Sphere sphere;
    Torus torus;

    Shape& of(OBJ_TYPE type) {
        switch (type) {
            case SHAPE_CYLINDER:
                return cylinder;
            case SHAPE_CONE:
                return cone;
            case SHAPE_SPHERE:
                return sphere;
            case SHAPE_TORUS:
                return torus;
            default:
                return cube;
        }
    }
};

// The type's number is the index, so the names must stand in the enum's order and type must lie in
// 0 to 4.
inline std::string nameOf(OBJ_TYPE type) {
    const char* const names[] = {"cube", "cylinder", "cone", "sphere", "torus"};
    return names[type];
}

}  // namespace testsupport
