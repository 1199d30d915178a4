#pragma once
// The catalog of the five primitives: what each is called on gaveron-mesh's command line and on
// the viewer's panel, its OBJ_TYPE, and one of each to draw with. Every list of the shapes (the
// panel's radio buttons, the mesh tool's words, the tests' and benchmarks' tables, and through
// `gaveron-mesh list` the scripts') is read from here.
#include <string_view>

#include "Cone.h"
#include "Cube.h"
#include "Cylinder.h"
#include "Shape.h"
#include "Sphere.h"
#include "Torus.h"

struct PrimitiveKind {
    OBJ_TYPE type;
    const char* name;   // as typed on the command line: "torus"
    const char* label;  // its radio button on the panel: "Special"
};

// In the panel's order, which is also the order of OBJ_TYPE.
inline constexpr PrimitiveKind kPrimitiveKinds[] = {
    {SHAPE_CUBE, "cube", "Cube"},       {SHAPE_CYLINDER, "cylinder", "Cylinder"}, {SHAPE_CONE, "cone", "Cone"},
    {SHAPE_SPHERE, "sphere", "Sphere"}, {SHAPE_TORUS, "torus", "Special"},
};

// nullptr when no primitive has that name (or label, or type).
const PrimitiveKind* primitiveKindNamed(std::string_view name);
const PrimitiveKind* primitiveKindLabelled(std::string_view label);
const PrimitiveKind* primitiveKindOf(OBJ_TYPE type);

// "cube, cylinder, cone, sphere or torus": the names for a message or a usage line.
const char* primitiveNamesText();

// One of each primitive, by value. Constructing it sets the shared counts to 10 and 10, as
// constructing any primitive does.
struct PrimitiveSet {
    Cube cube;
    Cylinder cylinder;
    Cone cone;
    Sphere sphere;
    Torus torus;

    // The cube for a type outside 0 to 4, as the canvas selects it.
    Shape& of(OBJ_TYPE type);
};
