/*
 * Draws a sprite through the view's canvas and reports the world box it covers. Both Draw and
 * bounds() start from LocalRect, the rectangle around the pivot in local units, so a change there
 * moves the picture and its box together. Simple mode is one textured rectangle; the other two
 * modes go through DrawMesh, which cuts the picture into quads, transforms their corners itself
 * and sends triangles. The quad, vertex and index vectors are members refilled by each mesh
 * drawing, so their memory is reused.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/gfx/Texture.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderFields.h"

namespace eng {

INKFROG_REGISTER_COMPONENT(SpriteRenderer)

void FieldCodec<SpriteRenderer::DrawMode>::Read(SpriteRenderer::DrawMode& v, const Json& j, LoadContext& c)
{
    using M = SpriteRenderer::DrawMode;
    ReadNamedEnum(v, j, c, {{"Simple", M::Simple}, {"Sliced", M::Sliced}, {"Tiled", M::Tiled}});
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t)
{
    RenderField(t, "sprite", &SpriteRenderer::m_Sprite);
    RenderField(t, "color", &SpriteRenderer::m_Color);
    RenderField(t, "flipX", &SpriteRenderer::m_FlipX);
    RenderField(t, "flipY", &SpriteRenderer::m_FlipY);
    RenderField(t, "drawMode", &SpriteRenderer::m_DrawMode);
    RenderField(t, "size", &SpriteRenderer::m_Size);
}

// The sprite's own size stands in only when both parts are zero; (3, 0) is returned as it is.
Vec2 SpriteRenderer::size() const
{
    if (m_Size.x == 0.0f && m_Size.y == 0.0f) return m_Sprite.size();
    return m_Size;
}

Rect SpriteRenderer::LocalRect() const
{
    // Simple ignores m_Size even when it is set. A 2 x 0.3 sprite with a centred pivot gives {-1,
    // -0.15, 2, 0.3}.
    Vec2 s = m_DrawMode == DrawMode::Simple ? m_Sprite.size() : size();
    return {-m_Sprite.pivot.x * s.x, -m_Sprite.pivot.y * s.y, s.x, s.y};
}

std::optional<Rect> SpriteRenderer::bounds() const
{
    if (m_Sprite.empty()) return std::nullopt;
    Rect local = LocalRect();
    if (local.w == 0.0f || local.h == 0.0f) return std::nullopt;
    Vec2 corners[4] = {local.Min(), {local.x + local.w, local.y}, local.Max(), {local.x, local.y + local.h}};
    const Transform& t = transform();
    // Starts inside out so that the first corner replaces both ends. Taking all four corners keeps
    // the box right under rotation: a 2 x 1 box turned by 90 degrees becomes 1 x 2.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 c : corners) {
        // Flips mirror about the pivot, so they never move the box out of what is tested here.
        if (m_FlipX) c.x = -c.x;
        if (m_FlipY) c.y = -c.y;
        Vec2 w = t.TransformPoint(c);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

void SpriteRenderer::Draw(const RenderView& view)
{
    if (m_Sprite.empty() || m_Color.a <= 0.0f || !view.canvas) return;
    const Transform& t = transform();
    const Vec2 scale = t.lossyScale();
    const float toPixels = view.pixelsPerUnit;
    Rect local = LocalRect();
    // Measured from the natural size, not from m_Size: the borders of a sliced board keep their
    // natural scale however long it is.
    float drawHeight = std::abs(m_Sprite.size().y * scale.y) * toPixels;
    auto texture = m_Sprite.texture(drawHeight);
    if (!texture) return;

    if (m_DrawMode == DrawMode::Simple) {
        // A negative width or height stands for mirroring, whether it came from the scale or a
        // flip; the two together cancel out.
        Vec2 px{local.w * scale.x * toPixels, local.h * scale.y * toPixels};
        if (m_FlipX) px.x = -px.x;
        if (m_FlipY) px.y = -px.y;
        // The output's y runs down: the pivot measured from the top, angles clockwise.
        Vec2 pivot{m_Sprite.pivot.x, 1.0f - m_Sprite.pivot.y};
        view.canvas->DrawTexture(*texture, std::nullopt, view.ToScreen(t.position()), px, -t.rotation(), pivot, m_Color);
        return;
    }
    DrawMesh(view, *texture, local);
}

void SpriteRenderer::DrawMesh(const RenderView& view, const Texture& texture, Rect local)
{
    BuildSlicedQuads(local.Min(), local.Size(), m_Sprite.pixelSize(), m_Sprite.border, m_Sprite.pixelsPerUnit,
                     m_DrawMode == DrawMode::Tiled, m_Quads);
    if (m_Quads.empty()) return;
    const Transform& t = transform();
    const Vec2 origin = t.position();
    // Flips become a sign on the scale. Local coordinates have the pivot at the origin, so this
    // mirrors about the pivot.
    const Vec2 scale{t.lossyScale().x * (m_FlipX ? -1.0f : 1.0f), t.lossyScale().y * (m_FlipY ? -1.0f : 1.0f)};
    const float radians = t.rotation() * Mathf::Deg2Rad;
    const float cs = std::cos(radians), sn = std::sin(radians);
    auto toScreen = [&](Vec2 p) {
        Vec2 s{p.x * scale.x, p.y * scale.y};
        return view.ToScreen(origin + Vec2{s.x * cs - s.y * sn, s.x * sn + s.y * cs});
    };
    const SDL_Color colour{m_Color.R8(), m_Color.G8(), m_Color.B8(), m_Color.A8()};
    m_Vertices.clear();
    m_Indices.clear();
    for (const SlicedQuad& q : m_Quads) {
        // Four corners clockwise from the top left, shared by two triangles: the second quad has
        // base 4 and indices 4, 5, 6, 4, 6, 7. Local y runs up and texture y down, so max.y goes
        // with uvMin.y.
        int base = int(m_Vertices.size());
        Vec2 tl = toScreen({q.min.x, q.max.y}), tr = toScreen(q.max), br = toScreen({q.max.x, q.min.y}),
             bl = toScreen(q.min);
        m_Vertices.push_back({{tl.x, tl.y}, colour, {q.uvMin.x, q.uvMin.y}});
        m_Vertices.push_back({{tr.x, tr.y}, colour, {q.uvMax.x, q.uvMin.y}});
        m_Vertices.push_back({{br.x, br.y}, colour, {q.uvMax.x, q.uvMax.y}});
        m_Vertices.push_back({{bl.x, bl.y}, colour, {q.uvMin.x, q.uvMax.y}});
        for (int i : {0, 1, 2, 0, 2, 3}) m_Indices.push_back(base + i);
    }
    view.canvas->DrawGeometry(m_Vertices, m_Indices, &texture);
}

} // namespace eng
