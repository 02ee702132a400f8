#pragma once

#include <vector>

#include "platform/math/Vec.h"

namespace eng {

// Splits a simple polygon (either winding, no self-crossings) into convex pieces of at most
// `maxVertices` corners each, counter-clockwise: ear clipping into triangles, then neighbouring
// pieces are merged while the result stays convex. Repeated and collinear points are dropped first.
// Returns no pieces for a degenerate outline (fewer than three distinct corners, or no area).
std::vector<std::vector<Vec2>> DecomposeConvex(const std::vector<Vec2>& outline, int maxVertices = 8);

// Twice the signed area (positive for counter-clockwise outlines).
float SignedArea2(const std::vector<Vec2>& polygon);

} // namespace eng
