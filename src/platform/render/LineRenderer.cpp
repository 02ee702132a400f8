/*
 * Holds the points of a stroke, measures them and draws them as one polyline. Edits go to
 * m_Positions; PointBounds() keeps a lazily grown box over them, so an edit to a point already
 * measured has to reset m_BoundedCount, while points added behind it need nothing. bounds() pads
 * that box for the line's thickness, and Draw() turns the points into screen positions in m_Screen
 * and hands the canvas a single call.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/gfx/Draw.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderFields.h"

namespace eng {

INKFROG_REGISTER_COMPONENT(LineRenderer)

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t)
{
    RenderField(t, "positions", &LineRenderer::m_Positions);
    RenderField(t, "useWorldSpace", &LineRenderer::m_UseWorldSpace);
    RenderField(t, "startWidth", &LineRenderer::m_StartWidth);
    RenderField(t, "endWidth", &LineRenderer::m_EndWidth);
    RenderField(t, "startColor", &LineRenderer::m_StartColor);
    RenderField(t, "endColor", &LineRenderer::m_EndColor);
    RenderField(t, "roundCaps", &LineRenderer::m_RoundCaps);
}

// Growing leaves the measured box valid: the new points lie past m_BoundedCount and join it at the
// next PointBounds(). A negative count empties the line.
void LineRenderer::SetPositionCount(int count)
{
    count = std::max(0, count);
    if (size_t(count) < m_BoundedCount) m_BoundedCount = 0; // a removed point may have been on the edge
    m_Positions.resize(size_t(count));
}

void LineRenderer::SetPosition(int index, Vec3 position)
{
    if (index < 0 || size_t(index) >= m_Positions.size()) return;
    // A point already inside the bounds may be moved off their edge: measure again.
    if (size_t(index) < m_BoundedCount) m_BoundedCount = 0;
    m_Positions[size_t(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const
{
    if (index < 0 || size_t(index) >= m_Positions.size()) return {};
    return m_Positions[size_t(index)];
}

void LineRenderer::SetPositions(std::span<const Vec3> positions)
{
    m_Positions.assign(positions.begin(), positions.end());
    m_BoundedCount = 0;
}

// The shorter of the two lengths decides, so a longer `out` keeps its old values past the returned
// count.
int LineRenderer::GetPositions(std::span<Vec3> out) const
{
    size_t n = std::min(out.size(), m_Positions.size());
    std::copy_n(m_Positions.begin(), n, out.begin());
    return int(n);
}

void LineRenderer::AddPosition(Vec3 position) { m_Positions.push_back(position); }

bool LineRenderer::PointBounds(Vec2& lo, Vec2& hi) const
{
    if (m_Positions.empty()) return false;
    // Seeding from a real point rather than from zero keeps the origin out of the box. After 1000
    // measured points and one AddPosition(), the loop below runs once.
    if (m_BoundedCount == 0) {
        m_Lo = m_Hi = m_Positions[0].xy();
        m_BoundedCount = 1;
    }
    for (size_t i = m_BoundedCount; i < m_Positions.size(); ++i) {
        const Vec3& p = m_Positions[i];
        m_Lo = {std::min(m_Lo.x, p.x), std::min(m_Lo.y, p.y)};
        m_Hi = {std::max(m_Hi.x, p.x), std::max(m_Hi.y, p.y)};
    }
    m_BoundedCount = m_Positions.size();
    lo = m_Lo;
    hi = m_Hi;
    return true;
}

std::optional<Rect> LineRenderer::bounds() const
{
    Vec2 lo, hi;
    if (!PointBounds(lo, hi)) return std::nullopt;
    if (!m_UseWorldSpace) {
        const Transform& t = transform();
        // A turned box can reach its extremes at any corner, so all four are transformed. The
        // result encloses every point but may be looser than a box measured from the transformed
        // points.
        Vec2 corners[4] = {t.TransformPoint(lo), t.TransformPoint({hi.x, lo.y}), t.TransformPoint(hi),
                           t.TransformPoint({lo.x, hi.y})};
        lo = hi = corners[0];
        for (Vec2 c : corners) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
    }
    // Half the larger width also covers the mean width that Draw() uses.
    float pad = 0.5f * std::max(m_StartWidth, m_EndWidth);
    return Rect(lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad);
}

void LineRenderer::Draw(const RenderView& view)
{
    if (m_Positions.empty() || !view.canvas) return;
    float width = 0.5f * (m_StartWidth + m_EndWidth);
    if (width <= 0.0f || (m_StartColor.a <= 0.0f && m_EndColor.a <= 0.0f)) return;
    m_Screen.resize(m_Positions.size());
    if (m_UseWorldSpace) {
        for (size_t i = 0; i < m_Positions.size(); ++i) m_Screen[i] = view.ToScreen(m_Positions[i].xy());
    } else {
        // The object's placement once for the whole line, not once per point.
        const Transform& t = transform();
        const Vec2 origin = t.position(), scale = t.lossyScale();
        const float radians = t.rotation() * Mathf::Deg2Rad;
        const float cs = std::cos(radians), sn = std::sin(radians);
        for (size_t i = 0; i < m_Positions.size(); ++i) {
            // Scale first, then turn: with scale (2, 1) and a quarter turn, the point (1, 0)
            // becomes (2, 0) and then (0, 2).
            Vec2 s{m_Positions[i].x * scale.x, m_Positions[i].y * scale.y};
            m_Screen[i] = view.ToScreen(origin + Vec2{s.x * cs - s.y * sn, s.x * sn + s.y * cs});
        }
    }
    view.canvas->DrawPolyline(m_Screen, width * view.pixelsPerUnit, m_StartColor, m_EndColor, m_RoundCaps);
}

} // namespace eng
