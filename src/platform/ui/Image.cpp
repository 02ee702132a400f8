/*
 * Turns an image's settings into draw calls. DrawUI works out the drawn box and its screen
 * transform, then either hands a whole rectangle to the canvas or collects triangles in m_Vertices
 * and m_Indices. PushQuad, DrawFilled and DrawRadial only append to those two buffers, which
 * DrawUI clears first and submits at the end. Boxes are in element units with y up and the pivot
 * at the origin, while texture v runs down, so the code building vertices flips v.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SlicedMesh.h"
#include "platform/ui/UIFields.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(Image)

void Image::Reflect(TypeBuilder<Image>& t)
{
    UIField(t, "m_Sprite", &Image::m_Sprite);
    UIField(t, "m_Type", &Image::m_Type);
    UIField(t, "m_FillMethod", &Image::m_FillMethod);
    UIField(t, "m_FillOrigin", &Image::m_FillOrigin);
    UIField(t, "m_FillAmount", &Image::m_FillAmount);
    UIField(t, "m_FillClockwise", &Image::m_FillClockwise);
    UIField(t, "m_PreserveAspect", &Image::m_PreserveAspect);
    UIField(t, "m_FillCenter", &Image::m_FillCenter);
    UIField(t, "m_Border", &Image::m_Border);
    UIField(t, "m_PixelsPerUnitMultiplier", &Image::m_PixelsPerUnitMultiplier);
    UIField(t, "m_CornerRadius", &Image::m_CornerRadius);
    UIField(t, "m_ScaleBordersToHeight", &Image::m_ScaleBordersToHeight);
    t.Method("SetFillAmount", &Image::SetFillAmount);
    t.Method("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetFillAmount(float amount) { m_FillAmount = std::clamp(amount, 0.0f, 1.0f); }

// The override replaces all four sides together: a border of [10, 0, 10, 0] leaves no top or
// bottom border even if the sprite has them. An override that is zero counts as unset.
Insets Image::EffectiveBorder() const
{
    if (!m_Border.IsZero()) return {m_Border.left, m_Border.top, m_Border.right, m_Border.bottom};
    return activeSprite().border;
}

void Image::SetNativeSize()
{
    RectTransform* rt = rectTransform();
    if (!rt || activeSprite().empty()) return;
    // A multiplier of zero or less is taken as 1, as in DrawUI and GetLayoutSizes, so the division
    // is always defined. A 200 by 100 picture at multiplier 2 becomes 100 by 50 units.
    float ppu = m_PixelsPerUnitMultiplier > 0.0f ? m_PixelsPerUnitMultiplier : 1.0f;
    Vec2 size = activeSprite().pixelSize() / ppu;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

Rect Image::DrawnRect(const Rect& box) const
{
    // Sliced and tiled images ignore the aspect setting and use the full box.
    if (!m_PreserveAspect || activeSprite().empty() || (m_Type != Type::Simple && m_Type != Type::Filled)) return box;
    Vec2 px = activeSprite().pixelSize();
    // Everything below divides by these sizes.
    if (px.x <= 0.0f || px.y <= 0.0f || box.w <= 0.0f || box.h <= 0.0f) return box;
    float aspect = px.x / px.y;
    float w = box.w, h = box.h;
    // A box wider than the picture loses width, otherwise it loses height. A square picture in a
    // 200 by 100 box is drawn 100 by 100.
    if (w / h > aspect) w = h * aspect;
    else h = w / aspect;
    // The picture stays put at the element's pivot as the box changes shape.
    float pivotX = -box.x / box.w, pivotY = -box.y / box.h;
    // With the pivot in the middle, a box from x = -100 and 200 wide gives a pivot fraction of
    // 0.5, so a picture 100 wide starts at -50.
    return Rect(box.x + (box.w - w) * pivotX, box.y + (box.h - h) * pivotY, w, h);
}

// Appends one textured rectangle as two triangles. Each corner goes through the transform
// separately, so turned elements work too, and uvMin belongs to the top left corner although min
// is the bottom left.
void Image::PushQuad(const UIDrawContext& ctx, const UIPlacement& pl, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
                     SDL_Color colour)
{
    UIMatrix m = ctx.canvasToScreen * pl.toCanvas;
    // Indices count from the vertices already present, which lets many quads share one draw call.
    int base = int(m_Vertices.size());
    Vec2 tl = m.Apply({min.x, max.y}), tr = m.Apply(max), br = m.Apply({max.x, min.y}), bl = m.Apply(min);
    m_Vertices.push_back({{tl.x, tl.y}, colour, {uvMin.x, uvMin.y}});
    m_Vertices.push_back({{tr.x, tr.y}, colour, {uvMax.x, uvMin.y}});
    m_Vertices.push_back({{br.x, br.y}, colour, {uvMax.x, uvMax.y}});
    m_Vertices.push_back({{bl.x, bl.y}, colour, {uvMin.x, uvMax.y}});
    for (int i : {0, 1, 2, 0, 2, 3}) m_Indices.push_back(base + i);
}

// Cuts the box and the texture range by the same fraction, so the picture is revealed rather than
// squeezed.
void Image::DrawFilled(const UIDrawContext& ctx, const UIPlacement& pl, const Rect& box, SDL_Color colour)
{
    // The amount is limited again here because Reflect binds the field directly, without
    // SetFillAmount.
    float f = std::clamp(m_FillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    Vec2 min = box.Min(), max = box.Max();
    switch (m_FillMethod) {
    case FillMethod::Horizontal:
        // From the right, an amount of 0.25 draws the last quarter of the box with u from 0.75 to
        // 1.
        if (m_FillOrigin == 1) PushQuad(ctx, pl, {max.x - box.w * f, min.y}, max, {1.0f - f, 0.0f}, {1.0f, 1.0f}, colour);
        else PushQuad(ctx, pl, min, {min.x + box.w * f, max.y}, {0.0f, 0.0f}, {f, 1.0f}, colour);
        break;
    case FillMethod::Vertical:
        // Texture rows run down: the bottom of the picture is v = 1.
        if (m_FillOrigin == 1) PushQuad(ctx, pl, {min.x, max.y - box.h * f}, max, {0.0f, 0.0f}, {1.0f, f}, colour);
        else PushQuad(ctx, pl, min, {max.x, min.y + box.h * f}, {0.0f, 1.0f - f}, {1.0f, 1.0f}, colour);
        break;
    case FillMethod::Radial360:
        // A full circle is the plain rectangle, and its four vertices also let a turned picture
        // take the TurnedPicture path in DrawUI.
        if (f >= 1.0f) PushQuad(ctx, pl, min, max, {0.0f, 0.0f}, {1.0f, 1.0f}, colour);
        else DrawRadial(ctx, pl, box, colour);
        break;
    }
}

// Draws a fan of triangles from the centre to the edge of the box. Corners the sweep passes need a
// point of their own, or the fan would cut straight across them.
void Image::DrawRadial(const UIDrawContext& ctx, const UIPlacement& pl, const Rect& box, SDL_Color colour)
{
    if (box.w <= 0.0f || box.h <= 0.0f) return;
    static constexpr float ORIGIN_ANGLES[4] = {-90.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
    const float start = ORIGIN_ANGLES[std::clamp(m_FillOrigin, 0, 3)];
    const float dir = m_FillClockwise ? -1.0f : 1.0f; // y up: clockwise turns the angle down
    const float sweep = std::clamp(m_FillAmount, 0.0f, 1.0f) * 360.0f;
    const Vec2 c = box.Center();
    const float hw = box.w * 0.5f, hh = box.h * 0.5f;

    // Boundary points along the sweep: the start ray, each corner passed, the end ray.
    float stops[6];
    // At most six stops: the start, four corners and the end.
    int n = 0;
    stops[n++] = 0.0f;
    const Vec2 corners[4] = {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}};
    float cornerStops[4];
    int nc = 0;
    for (const Vec2& k : corners) {
        float a = std::atan2(k.y, k.x) * Mathf::Rad2Deg;
        // Degrees travelled from the start to this corner, in the fill direction. Adding 720 keeps
        // fmod's input positive. In a square filled clockwise from the top, the top right corner
        // gives -(45 - 90) = 45 and the top left gives 315.
        float s = std::fmod(dir * (a - start) + 720.0f, 360.0f);
        // Corners exactly on the start or end ray are left out, as those rays already supply the
        // point.
        if (s > 0.0f && s < sweep) cornerStops[nc++] = s;
    }
    // Corners are listed anticlockwise from the top right, but the fan needs them in order of
    // travel from the start.
    for (int i = 1; i < nc; ++i) // at most four: a small insertion sort
        for (int j = i; j > 0 && cornerStops[j] < cornerStops[j - 1]; --j) std::swap(cornerStops[j], cornerStops[j - 1]);
    for (int i = 0; i < nc; ++i) stops[n++] = cornerStops[i];
    stops[n++] = sweep;

    UIMatrix m = ctx.canvasToScreen * pl.toCanvas;
    // Texture coordinates come from the position within the box, so the picture stays still while
    // the fan opens.
    auto vertex = [&](Vec2 p) {
        Vec2 s = m.Apply(p);
        return SDL_Vertex{{s.x, s.y}, colour, {(p.x - box.x) / box.w, 1.0f - (p.y - box.y) / box.h}};
    };
    int base = int(m_Vertices.size());
    m_Vertices.push_back(vertex(c));
    for (int i = 0; i < n; ++i) {
        float a = (start + dir * stops[i]) * Mathf::Deg2Rad;
        Vec2 d{std::cos(a), std::sin(a)};
        // Distance from the centre to the nearer of the side and the top or bottom edge. With half
        // sizes 100 and 50 at 45 degrees it is about 70.7, giving the point (50, 50). A ray
        // parallel to an edge gets a huge distance instead of a division by zero.
        float t = std::min(std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f, std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f);
        m_Vertices.push_back(vertex(c + d * t));
    }
    // Each neighbouring pair of edge points forms a triangle with the centre: a quarter of a
    // square from the top has stops 0, 45 and 90, so two triangles.
    for (int i = 1; i < n; ++i) {
        m_Indices.push_back(base);
        m_Indices.push_back(base + i);
        m_Indices.push_back(base + i + 1);
    }
}

// Covers the sprite actually shown, so setting or clearing an override counts as a change. A new
// field that affects drawing has to be added here, or changing it leaves this part of the hash the
// same.
void Image::HashDrawState(DrawStateHash& hash) const
{
    HashSprite(hash, activeSprite());
    hash.Add(int(m_Type)).Add(int(m_FillMethod)).Add(m_FillOrigin).Add(m_FillAmount).Add(m_FillClockwise);
    hash.Add(m_PreserveAspect).Add(m_FillCenter).Add(m_PixelsPerUnitMultiplier).Add(m_CornerRadius).Add(m_ScaleBordersToHeight);
    hash.Add(m_Border.left).Add(m_Border.top).Add(m_Border.right).Add(m_Border.bottom);
}

void Image::DrawUI(const UIDrawContext& ctx, const UIPlacement& pl)
{
    Color col = DrawColor(ctx.alpha);
    if (col.a <= 0.0f || !ctx.canvas) return;
    const SDL_Color colour{col.R8(), col.G8(), col.B8(), col.A8()};
    const Rect box = DrawnRect(pl.rect);
    if (box.w == 0.0f || box.h == 0.0f) return;
    m_Vertices.clear();
    m_Indices.clear();
    // Elements have y up and the screen y down, so an upright image has a negative d in this
    // matrix.
    const UIMatrix full = ctx.canvasToScreen * pl.toCanvas;
    const Vec2 pxScale = full.ScaleLengths(); // output pixels per element unit

    // Upright and not mirrored: whole rectangles go through the renderer's rectangle calls,
    // which the software renderer fills far faster than triangles.
    const bool upright = full.b == 0.0f && full.c == 0.0f && full.a > 0.0f && full.d < 0.0f;

    if (activeSprite().empty()) {
        if (m_Type == Type::Filled) {
            DrawFilled(ctx, pl, box, colour);
        } else if (upright && m_CornerRadius <= 0.0f) {
            FillScreenRect(*ctx.canvas, ScreenBounds(ctx, pl, box), col);
            return;
        } else if (m_CornerRadius > 0.0f) {
            // The radius is in element units and takes the smaller scale: 12 units at scales 2 and
            // 1.5 become 18 pixels.
            ctx.canvas->FillRoundedRect(ScreenBounds(ctx, pl, box), m_CornerRadius * std::min(pxScale.x, pxScale.y), col);
            return;
        } else {
            PushQuad(ctx, pl, box.Min(), box.Max(), {0, 0}, {1, 1}, colour);
        }
        // A fill amount of zero leaves the buffers empty.
        if (!m_Indices.empty()) ctx.canvas->DrawGeometry(m_Vertices, m_Indices, nullptr);
        return;
    }

    float ppu = m_PixelsPerUnitMultiplier > 0.0f ? m_PixelsPerUnitMultiplier : 1.0f;
    std::shared_ptr<Texture> texture;
    if (m_Type == Type::Sliced || m_Type == Type::Tiled) {
        // Replaces the multiplier so that the picture's height maps onto the box's: a picture 64
        // high in a box 32 high gives 2, and a 20 pixel border is drawn 10 units wide.
        if (m_ScaleBordersToHeight && activeSprite().pixelSize().y > 0.0f) ppu = activeSprite().pixelSize().y / std::abs(box.h);
        // Borders and tiles keep the art's size: rasterise at that size so corners stay sharp.
        texture = activeSprite().texture(activeSprite().pixelSize().y / ppu * pxScale.y);
        if (!texture) return;
        Insets border = EffectiveBorder();
        // DrawSliced is given a single border scale and no centre setting, so it serves only when
        // both axes scale alike, within a thousandth, and the centre is wanted. Other cases build
        // quads.
        if (upright && m_Type == Type::Sliced && m_FillCenter && std::abs(pxScale.x - pxScale.y) < 1e-3f * pxScale.y) {
            ctx.canvas->DrawSliced(*texture, border, ScreenBounds(ctx, pl, box), pxScale.y / ppu, col);
            return;
        }
        std::vector<SlicedQuad> quads;
        BuildSlicedQuads(box.Min(), box.Size(), activeSprite().pixelSize(), border, ppu, m_Type == Type::Tiled, quads);
        Vec2 pic = activeSprite().pixelSize();
        // Texture limits of the centre region: a left border of 16 in a picture 64 wide puts u0 at
        // 0.25.
        float u0 = pic.x > 0 ? border.left / pic.x : 0, u1 = pic.x > 0 ? 1.0f - border.right / pic.x : 1;
        float v0 = pic.y > 0 ? border.top / pic.y : 0, v1 = pic.y > 0 ? 1.0f - border.bottom / pic.y : 1;
        const float eps = 1e-4f;
        for (const SlicedQuad& q : quads) {
            // A quad is recognised as centre by its texture range, since tiling can split the
            // centre into several quads; eps absorbs rounding.
            bool centre = q.uvMin.x >= u0 - eps && q.uvMax.x <= u1 + eps && q.uvMin.y >= v0 - eps && q.uvMax.y <= v1 + eps;
            if (centre && !m_FillCenter) continue;
            PushQuad(ctx, pl, q.min, q.max, q.uvMin, q.uvMax, colour);
        }
    } else {
        // The whole picture spans the box here, so the texture is requested at the box's height in
        // output pixels.
        texture = activeSprite().texture(box.h * pxScale.y);
        if (!texture) return;
        if (m_Type == Type::Filled) {
            DrawFilled(ctx, pl, box, colour);
        } else if (upright) {
            ctx.canvas->DrawTexture(*texture, ScreenBounds(ctx, pl, box), col);
            return;
        } else {
            PushQuad(ctx, pl, box.Min(), box.Max(), {0, 0}, {1, 1}, colour);
        }
    }
    if (m_Indices.empty()) return;
    // One turned picture (the prize wheel while it spins) is drawn by rows, not by triangles.
    // (Upright quads stay with SDL, which filters a scaled copy.)
    if (!upright && m_Vertices.size() == 4 && texture && m_Turned.Draw(ctx.canvas->Renderer(), *texture, m_Vertices)) return;
    ctx.canvas->DrawGeometry(m_Vertices, m_Indices, texture.get());
}

} // namespace eng::ui

namespace eng {

void FieldCodec<ui::Image::Type>::Read(ui::Image::Type& v, const Json& j, LoadContext& c)
{
    using T = ui::Image::Type;
    // Values are matched by name, so reordering the enum doesn't change what a template means.
    ReadUIEnum(v, j, c, {{"Simple", T::Simple}, {"Sliced", T::Sliced}, {"Tiled", T::Tiled}, {"Filled", T::Filled}});
}

void FieldCodec<ui::Image::FillMethod>::Read(ui::Image::FillMethod& v, const Json& j, LoadContext& c)
{
    using F = ui::Image::FillMethod;
    ReadUIEnum(v, j, c, {{"Horizontal", F::Horizontal}, {"Vertical", F::Vertical}, {"Radial360", F::Radial360}});
}

} // namespace eng
