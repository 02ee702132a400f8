#pragma once

#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/render/Renderer.h"

namespace eng {

// A thick polyline through its positions, with round joins and caps, its colour running from
// startColor at the first point to endColor at the last. Positions are world points, or with
// useWorldSpace off, points in the object's space (moved, turned and scaled with it). The width
// is in world units and is not scaled by the object; a line whose start and end widths differ
// is drawn at their mean.
//
// Adding a point costs only the point: the bounds grow with it and the drawing buffers are
// reused, so a stroke of 1000 points draws without allocating.
//
// Template fields: "positions" (list of [x, y] or [x, y, z]), "useWorldSpace", "startWidth",
// "endWidth", "startColor", "endColor", "roundCaps", plus the sorting fields of Renderer.
class LineRenderer : public Renderer {
    INKFROG_COMPONENT(LineRenderer, Renderer)
public:
    static void Reflect(TypeBuilder<LineRenderer>& t);

    int positionCount() const { return int(m_Positions.size()); }
    // New positions start at the origin; existing ones are kept.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (and read as the origin).
    void SetPosition(int index, Vec3 position);
    void SetPosition(int index, Vec2 position) { SetPosition(index, Vec3(position)); }
    Vec3 GetPosition(int index) const;
    // Replaces every position.
    void SetPositions(std::span<const Vec3> positions);
    // Copies up to out.size() positions; returns how many were copied.
    int GetPositions(std::span<Vec3> out) const;
    const std::vector<Vec3>& positions() const { return m_Positions; }
    // Appends one position.
    void AddPosition(Vec3 position);

    bool useWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool world) { m_UseWorldSpace = world; }
    float startWidth() const { return m_StartWidth; }
    float endWidth() const { return m_EndWidth; }
    void SetStartWidth(float w) { m_StartWidth = w; }
    void SetEndWidth(float w) { m_EndWidth = w; }
    void SetWidth(float w) { m_StartWidth = m_EndWidth = w; }
    Color startColor() const { return m_StartColor; }
    Color endColor() const { return m_EndColor; }
    void SetStartColor(Color c) { m_StartColor = c; }
    void SetEndColor(Color c) { m_EndColor = c; }
    void SetColors(Color start, Color end) { m_StartColor = start; m_EndColor = end; }
    bool roundCaps() const { return m_RoundCaps; }
    void SetRoundCaps(bool round) { m_RoundCaps = round; }

    std::optional<Rect> bounds() const override;
    void Draw(const RenderView& view) override;

private:
    // Bounds of the positions (in their own space), grown lazily over the points added since.
    bool PointBounds(Vec2& lo, Vec2& hi) const;

    std::vector<Vec3> m_Positions;
    bool m_UseWorldSpace = true;
    float m_StartWidth = 0.1f;
    float m_EndWidth = 0.1f;
    Color m_StartColor = Color::White();
    Color m_EndColor = Color::White();
    bool m_RoundCaps = true;

    mutable Vec2 m_Lo{}, m_Hi{};
    mutable size_t m_BoundedCount = 0; // leading positions inside m_Lo..m_Hi
    std::vector<Vec2> m_Screen;
};

} // namespace eng
