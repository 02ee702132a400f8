#pragma once

#include <vector>

#include "platform/gfx/Draw.h"
#include "platform/math/Vec.h"

namespace eng {

// One textured quad of a nine-slice picture, in the sprite's local units (y up) with texture
// coordinates (0..1, v down).
struct SlicedQuad {
    Vec2 min, max;     // local corners
    Vec2 uvMin, uvMax; // uvMin at (min.x, max.y): the top-left of the picture piece
};

// Splits a picture with fixed borders over a rectangle: the corners keep their size (shrunk
// when the rectangle is smaller than two borders), the edges and the middle stretch, or, when
// `tile` is set, repeat at the picture's own size with the last piece cut.
//
// rectMin/rectSize: the rectangle in local units; pictureSize and border in picture pixels;
// pixelsPerUnit: picture pixels per local unit.
void BuildSlicedQuads(Vec2 rectMin, Vec2 rectSize, Vec2 pictureSize, const Insets& border, float pixelsPerUnit,
                      bool tile, std::vector<SlicedQuad>& out);

} // namespace eng
