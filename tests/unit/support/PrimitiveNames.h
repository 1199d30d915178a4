#pragma once
// The catalog's primitives for the tests' tables, traces and parameter names.
#include <string>
#include <vector>

#include "PrimitiveCatalog.h"

namespace testsupport {

inline std::string nameOf(OBJ_TYPE type) { return primitiveKindOf(type)->name; }

// Every primitive's type, in the catalog's order: the values a test over every primitive runs.
inline std::vector<OBJ_TYPE> everyPrimitiveType() {
    std::vector<OBJ_TYPE> types;
    for (const PrimitiveKind& kind : kPrimitiveKinds) types.push_back(kind.type);
    return types;
}

// What the catalog says a primitive sends for counts (x, y).
inline SentCounts expectedFor(OBJ_TYPE type, int x, int y) { return sentCounts(*primitiveKindOf(type), x, y); }

}  // namespace testsupport
