#pragma once
// The catalog's names for the tests' traces and parameter names.
#include <string>

#include "PrimitiveCatalog.h"

namespace testsupport {

inline std::string nameOf(OBJ_TYPE type) { return primitiveKindOf(type)->name; }

}  // namespace testsupport
