#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vec.h"

namespace eng {

class Canvas2D;
class TextRenderer;

// What a camera tells each renderer it draws: where to draw and how world units map to output
// pixels (orthographic, x right; the world's y points up, the output's y down).
struct RenderView {
    Canvas2D* canvas = nullptr;
    TextRenderer* text = nullptr;
    Vec2 worldCentre;          // the camera's position
    float pixelsPerUnit = 1.0f; // output pixels per world unit
    Rect pixelRect;            // the output area the camera fills
    Rect worldRect;            // the world area it sees (minimum corner and size)

    Vec2 ToScreen(Vec2 world) const
    {
        return {pixelRect.x + pixelRect.w * 0.5f + (world.x - worldCentre.x) * pixelsPerUnit,
                pixelRect.y + pixelRect.h * 0.5f - (world.y - worldCentre.y) * pixelsPerUnit};
    }
    Vec2 ToWorld(Vec2 screen) const
    {
        return {worldCentre.x + (screen.x - pixelRect.x - pixelRect.w * 0.5f) / pixelsPerUnit,
                worldCentre.y - (screen.y - pixelRect.y - pixelRect.h * 0.5f) / pixelsPerUnit};
    }
};

// Axis-aligned boxes touch or overlap.
inline bool Overlaps(const Rect& a, const Rect& b)
{
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// The smallest box holding both.
inline Rect Union(const Rect& a, const Rect& b)
{
    float x0 = a.x < b.x ? a.x : b.x, y0 = a.y < b.y ? a.y : b.y;
    float x1 = a.x + a.w > b.x + b.w ? a.x + a.w : b.x + b.w;
    float y1 = a.y + a.h > b.y + b.h ? a.y + a.h : b.y + b.h;
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace eng
