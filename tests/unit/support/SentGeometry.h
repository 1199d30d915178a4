#pragma once
// The tests read the recorder's calls back with the same interpreter that gaveron-mesh exports
// geometry with.
#include "RecordedGeometry.h"

namespace testsupport {

using meshgeometry::interpretCalls;
using meshgeometry::Segment;
using meshgeometry::segmentsOf;
using meshgeometry::SentBlock;
using meshgeometry::SentGeometry;
using meshgeometry::SentVertex;
using meshgeometry::Triangle;
using meshgeometry::trianglesOf;

}  // namespace testsupport
