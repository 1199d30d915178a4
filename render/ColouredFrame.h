#pragma once
// The canvas's frame with its filled pass coloured to show how the surface is sent: by the order
// of the triangles, by the way each faces the eye, or by how far each strays from the exact
// surface (the rows of Colourings.h). The axes, normal
// lines and wireframe stay the canvas's. The coloured surface is drawn without the canvas's
// polygon offset, which pushes each triangle back by its own slope: along a silhouette that lets
// a triangle facing away win over the one in front of it, a fringe of the wrong colour. The
// wireframe, drawn after it, is pulled forward instead.
#include <cstddef>
#include <vector>

#include "Colourings.h"
#include "FrameSettings.h"
#include "PrimitiveCatalog.h"
#include "Shape.h"

// The triangles as the colourings get them: nine floats each, the three corners' x, y and z.
constexpr std::size_t kFloatsPerTriangle = 9;

// The triangles the primitive's draw() sends at these counts, in order, each corner placed in model
// space and narrowed to float, in corners (emptied first). Nothing is allocated while corners has
// room for them all, as the page gives it.
void collectCorners(Shape& shape, int segmentsX, int segmentsY, std::vector<float>& corners);

// Every triangle of the surface's corners flat and unlit in the colour of its place among the
// surface's triangles; the primitive itself is not drawn.
void drawOrderColours(const ColouredSurface& surface);

// How far a triangle strays from the primitive's exact surface, as far as the statistics measure
// it: the largest distance at its corners (where rounding shows) and at its centroid (where the
// chord error is, the corners lying on a curved surface), from the kind's signed distance.
double triangleSurfaceDistance(const PrimitiveKind& kind, const glm::dvec3& a, const glm::dvec3& b,
                               const glm::dvec3& c);

// Every triangle of the surface's corners flat and unlit in the colour of its distance from the
// exact surface of the primitive's kind (errorColour); the primitive itself is not drawn.
void drawErrorColours(const ColouredSurface& surface);

// The primitive's own triangles, lit as in the canvas, those facing the eye in one colour and
// those facing away in another; GL tells them apart by their winding on the screen, culling the
// others in each of two passes.
void drawFacingColours(const ColouredSurface& surface);

// Clear, shading, rotation and scale, the axes and the normal lines as the canvas draws them,
// then the coloured surface, then the wireframe over it.
void drawColouredFrame(const FrameSettings& settings, const ColouredSurface& surface, const Colouring& colouring);
