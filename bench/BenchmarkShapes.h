#pragma once
// The five primitives by the names the benchmarks and gaveron-mesh use, and the two counts
// every figure is taken at.
#include "Cone.h"
#include "Cube.h"
#include "Cylinder.h"
#include "Shape.h"
#include "Sphere.h"
#include "Torus.h"

constexpr int kBenchmarkCounts[] = {10, 60};  // SegmentsX = SegmentsY

struct NamedShape {
    const char* name;
    OBJ_TYPE type;
};

constexpr NamedShape kBenchmarkShapes[] = {
    {"cube", SHAPE_CUBE},     {"cylinder", SHAPE_CYLINDER}, {"cone", SHAPE_CONE},
    {"sphere", SHAPE_SPHERE}, {"torus", SHAPE_TORUS},
};

// One of each primitive. Constructing them resets the shared counts to 10 and 10.
struct BenchmarkPrimitives {
    Cube cube;
    Cylinder cylinder;
    Cone cone;
    Sphere sphere;
    Torus torus;

    Shape* byType(OBJ_TYPE type) {
        switch (type) {
            case SHAPE_CYLINDER:
                return &cylinder;
            case SHAPE_CONE:
                return &cone;
            case SHAPE_SPHERE:
                return &sphere;
            case SHAPE_TORUS:
                return &torus;
            default:
                return &cube;
        }
    }
};
