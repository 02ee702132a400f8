/*
 * Turns requests for pictures, panels, shapes, polylines and text into SDL renderer calls, and
 * returns early when there is no renderer or the clip leaves nothing to draw. Tint and blending
 * are state held by the texture, so the picture methods set both before they copy. Filled shapes
 * build their corners and indices in shared scratch vectors and, like polylines, end in
 * DrawGeometry. Nine-slice panels first go out piece by piece, and one that keeps its layout is
 * rendered into a texture of its own, found again through a small cache. The clip stack holds
 * rectangles that are already intersected, and its top one is what SDL is given.
 */
#include "platform/gfx/Draw.h"

#include "platform/gfx/Display.h"
#include "platform/gfx/GfxLog.h"
#include "platform/gfx/RendererState.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

SDL_Color ToSdl(const Color& c)
{
    return SDL_Color{c.R8(), c.G8(), c.B8(), c.A8()};
}

SDL_Rect PixelRect(const Rect& r)
{
    // The edges are rounded, not the size, so rectangles that touch before rounding still touch
    // after it. With x 0.4 and w 1.2 the edges 0.4 and 1.6 become 0 and 2, which gives a width of
    // 2. A negative size ends up as zero.
    int x0 = int(std::lround(r.x));
    int y0 = int(std::lround(r.y));
    int x1 = int(std::lround(r.x + r.w));
    int y1 = int(std::lround(r.y + r.h));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The largest number of tiles DrawTiled issues; smaller tiles are enlarged to stay under it.
constexpr float MAX_TILES = 4096.0f;

} // namespace

// Both pointers are borrowed and must outlive the canvas. Either may be null: without a renderer
// the drawing methods return early, and without a text renderer only text is left out.
Canvas2D::Canvas2D(SDL_Renderer* renderer, TextRenderer* text) : m_Renderer(renderer), m_Text(text) {}

Canvas2D::Canvas2D(Display& display, TextRenderer* text) : Canvas2D(display.Renderer(), text) {}

void Canvas2D::Tint(const Texture& texture, const Color& tint)
{
    // These values stay on the texture until they are set again, so a draw that skipped this step
    // would inherit the tint of the one before.
    SDL_SetTextureColorMod(texture.Handle(), tint.R8(), tint.G8(), tint.B8());
    SDL_SetTextureAlphaMod(texture.Handle(), tint.A8());
}

SDL_FRect Canvas2D::VisibleArea() const
{
    SDL_Rect viewport{};
    SDL_RenderGetViewport(m_Renderer, &viewport);
    // The area starts at 0, 0 whatever the viewport's own position, because SDL measures both
    // drawing and clip rectangles from the viewport's corner.
    SDL_FRect area{0.0f, 0.0f, float(viewport.w), float(viewport.h)};
    if (!m_Clips.empty()) {
        const SDL_Rect& c = m_Clips.back();
        const float x0 = std::max(area.x, float(c.x)), y0 = std::max(area.y, float(c.y));
        const float x1 = std::min(area.x + area.w, float(c.x + c.w)), y1 = std::min(area.y + area.h, float(c.y + c.h));
        area = SDL_FRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return area;
}

void Canvas2D::DrawTexture(const Texture& texture, const std::optional<Rect>& source, Vec2 position, Vec2 size,
                           float rotationDegrees, Vec2 pivot, Color tint, bool flipX, bool flipY)
{
    // Only a size of exactly zero is refused here; a negative one goes on to be mirrored.
    if (!Visible() || texture.Handle() == nullptr || tint.a <= 0.0f || size.x == 0.0f || size.y == 0.0f) return;
    // The picture keeps its place while its size becomes positive. At position 200 with width -100
    // and pivot 0.25 it spans 225 down to 125; with width 100 and pivot 0.75 it starts at 200 - 75
    // = 125, the same span with the flip reversed.
    if (size.x < 0.0f) {
        size.x = -size.x;
        pivot.x = 1.0f - pivot.x;
        flipX = !flipX;
    }
    if (size.y < 0.0f) {
        size.y = -size.y;
        pivot.y = 1.0f - pivot.y;
        flipY = !flipY;
    }
    SDL_FRect dst{position.x - pivot.x * size.x, position.y - pivot.y * size.y, size.x, size.y};
    // Source in raster pixels, as floats until the picture is cut to what the screen shows.
    const Vec2 scale = texture.RasterScale();
    SDL_FRect src{0.0f, 0.0f, float(texture.Width()), float(texture.Height())};
    if (source) {
        // The caller's natural units are scaled to raster pixels and then rounded by edges. A
        // source that rounds to nothing draws nothing.
        SDL_Rect whole = PixelRect(Rect(source->x * scale.x, source->y * scale.y, source->w * scale.x, source->h * scale.y));
        if (whole.w <= 0 || whole.h <= 0) return;
        src = SDL_FRect{float(whole.x), float(whole.y), float(whole.w), float(whole.h)};
    }
    Tint(texture, tint);
    if (rotationDegrees == 0.0f) {
        // A raster within a pixel of the size shown is copied pixel for pixel: a scaled copy costs
        // the software renderer a stretch into a scratch picture on every draw.
        if (std::fabs(dst.w - src.w) <= 1.0f && std::fabs(dst.h - src.h) <= 1.0f) {
            // The copy is centred in the place asked for and then snapped to a whole pixel. A 100
            // pixel raster shown 100.8 wide at x 10 moves to 10.4, which rounds to 10, and is
            // drawn 100 wide.
            dst = SDL_FRect{std::round(dst.x + 0.5f * (dst.w - src.w)), std::round(dst.y + 0.5f * (dst.h - src.h)), src.w, src.h};
        }
        // Only the part on the screen (and inside the clip) is copied; a picture reaching past the
        // edge would otherwise be scaled whole into a scratch picture first.
        const SDL_FRect area = VisibleArea();
        const float x0 = std::max(dst.x, area.x), y0 = std::max(dst.y, area.y);
        const float x1 = std::min(dst.x + dst.w, area.x + area.w), y1 = std::min(dst.y + dst.h, area.y + area.h);
        // This also covers an empty visible area, and it keeps the divisions below away from
        // pictures without any extent on the screen.
        if (x1 <= x0 || y1 <= y0) return;
        if (x0 > dst.x || y0 > dst.y || x1 < dst.x + dst.w || y1 < dst.y + dst.h) {
            // Whole pixels of the screen, and the source pixels that land on them.
            const float cx0 = std::floor(x0), cy0 = std::floor(y0), cx1 = std::ceil(x1), cy1 = std::ceil(y1);
            // Source pixels per screen pixel. A 100 pixel source drawn 200 wide at x -50 has a
            // ratio of 0.5, so with the screen starting at 0 the copy begins at source pixel 25
            // and takes 75. When flipped, the hidden left part is the source's right end, so the
            // start is measured from the destination's right edge and comes out as 0.
            const float sx = src.w / dst.w, sy = src.h / dst.h;
            const float u0 = flipX ? src.x + (dst.x + dst.w - cx1) * sx : src.x + (cx0 - dst.x) * sx;
            const float v0 = flipY ? src.y + (dst.y + dst.h - cy1) * sy : src.y + (cy0 - dst.y) * sy;
            src = SDL_FRect{u0, v0, (cx1 - cx0) * sx, (cy1 - cy0) * sy};
            dst = SDL_FRect{cx0, cy0, cx1 - cx0, cy1 - cy0};
        }
        const SDL_Rect srcPixels = PixelRect(Rect(src.x, src.y, src.w, src.h));
        if (srcPixels.w <= 0 || srcPixels.h <= 0) return;
        // This has to follow the cut above, because it is given the exact source pixels that are
        // about to be copied.
        texture.UseBlendFor(tint.A8(), &srcPixels);
        if (!flipX && !flipY) {
            SDL_RenderCopyF(m_Renderer, texture.Handle(), &srcPixels, &dst);
            return;
        }
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(m_Renderer, texture.Handle(), &srcPixels, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
        return;
    }
    // A turned picture is skipped when even its corners' circle misses the screen.
    const SDL_FRect area = VisibleArea();
    // This works out to the position that was passed in, the point that stays still while the
    // picture turns.
    const Vec2 centreOnScreen{dst.x + pivot.x * dst.w, dst.y + pivot.y * dst.h};
    // The distance from the pivot to the farthest corner. A 30 by 40 picture turned about its
    // centre reaches hypot(15, 20) = 25 pixels, and about its top-left corner hypot(30, 40) = 50.
    const float reach = std::hypot(std::max(pivot.x, 1.0f - pivot.x) * dst.w, std::max(pivot.y, 1.0f - pivot.y) * dst.h);
    if (centreOnScreen.x + reach < area.x || centreOnScreen.x - reach > area.x + area.w ||
        centreOnScreen.y + reach < area.y || centreOnScreen.y - reach > area.y + area.h)
        return;
    const SDL_Rect srcPixels = PixelRect(Rect(src.x, src.y, src.w, src.h));
    texture.UseBlendFor(0); // a turned picture leaves corners to blend
    // SDL expects the turning point relative to the destination's top-left corner, not in screen
    // coordinates.
    SDL_FPoint centre{pivot.x * size.x, pivot.y * size.y};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(m_Renderer, texture.Handle(), source ? &srcPixels : nullptr, &dst, double(rotationDegrees), &centre,
                      SDL_RendererFlip(flip));
}

void Canvas2D::DrawTexture(const Texture& texture, const Rect& destination, Color tint)
{
    // A pivot of 0, 0 makes the position the top-left corner, and a destination with negative
    // width or height is mirrored as in the full version.
    DrawTexture(texture, std::nullopt, destination.Min(), destination.Size(), 0.0f, {0.0f, 0.0f}, tint);
}

void Canvas2D::DrawSliced(const Texture& texture, const Insets& borders, const Rect& destination, float borderScale,
                          Color tint)
{
    if (!Visible() || texture.Handle() == nullptr || tint.a <= 0.0f || destination.w <= 0.0f || destination.h <= 0.0f)
        return;
    // Borders come in natural units, so they are scaled before they cut the raster. If the two
    // borders overlap in the source, the middle gets a negative width, which PixelRect turns into
    // zero, and the piece is skipped.
    const Vec2 raster = texture.RasterScale();
    const float texW = float(texture.Width());
    const float texH = float(texture.Height());
    // Source edges in raster pixels.
    const float sx[4] = {0.0f, std::clamp(borders.left * raster.x, 0.0f, texW),
                         std::clamp(texW - borders.right * raster.x, 0.0f, texW), texW};
    const float sy[4] = {0.0f, std::clamp(borders.top * raster.y, 0.0f, texH),
                         std::clamp(texH - borders.bottom * raster.y, 0.0f, texH), texH};
    // Destination borders; a rectangle narrower than its two borders shares the room between them.
    float l = std::max(0.0f, borders.left * borderScale), r = std::max(0.0f, borders.right * borderScale);
    float t = std::max(0.0f, borders.top * borderScale), b = std::max(0.0f, borders.bottom * borderScale);
    // Both borders shrink by the same factor, so their proportion holds. Borders of 30 and 10 in a
    // width of 20 are halved to 15 and 5, and the middle vanishes.
    if (l + r > destination.w) {
        float f = destination.w / (l + r);
        l *= f;
        r *= f;
    }
    if (t + b > destination.h) {
        float f = destination.h / (t + b);
        t *= f;
        b *= f;
    }
    // Edges snapped to whole pixels: neighbouring pieces then share each edge exactly, where
    // rounding every piece on its own leaves hairline seams between them.
    const float dx[4] = {std::round(destination.x), std::round(destination.x + l),
                         std::round(destination.x + destination.w - r), std::round(destination.x + destination.w)};
    const float dy[4] = {std::round(destination.y), std::round(destination.y + t),
                         std::round(destination.y + destination.h - b), std::round(destination.y + destination.h)};

    // Offsets from the panel's corner rather than screen positions, so a panel that moves finds
    // the same entry as long as its rounded edges keep their distances.
    const std::array<int, 6> layout{int(dx[1] - dx[0]), int(dx[2] - dx[0]), int(dx[3] - dx[0]),
                                    int(dy[1] - dy[0]), int(dy[2] - dy[0]), int(dy[3] - dy[0])};
    // The reference points into m_Slices and holds only until the next SlicesFor call, which may
    // erase or move entries.
    BakedSlices& slices = SlicesFor(texture, layout);
    // The first two requests use the nine copies below and the third one bakes. When baking fails,
    // baked stays null, this draw falls back to the nine copies and the next one tries again.
    if (!slices.baked && ++slices.requests >= SLICES_SETTLE_REQUESTS)
        slices.baked = BakeSlices(texture, sx, sy, dx, dy);
    if (slices.baked) {
        // The baked picture has exactly the destination's size, so DrawTexture takes its pixel for
        // pixel path, and the tint is applied here instead of being baked in.
        DrawTexture(*slices.baked, Rect(dx[0], dy[0], float(layout[2]), float(layout[5])), tint);
        return;
    }
    Tint(texture, tint);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            SDL_Rect src = PixelRect(Rect(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]));
            SDL_FRect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // A border of zero width or height makes empty pieces. They must not reach SDL, and
            // skipping them leaves no gap because the neighbours meet at the same edge.
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0.0f || dst.h <= 0.0f) continue;
            texture.UseBlendFor(tint.A8(), &src);
            SDL_RenderCopyF(m_Renderer, texture.Handle(), &src, &dst);
        }
    }
}

Canvas2D::BakedSlices& Canvas2D::SlicesFor(const Texture& texture, const std::array<int, 6>& layout)
{
    // The clock advances once per request, so lastUse values order the entries by how recently
    // they were wanted.
    ++m_SliceClock;
    for (BakedSlices& s : m_Slices)
        if (s.serial == texture.Serial() && s.layout == layout) {
            s.lastUse = m_SliceClock;
            return s;
        }
    // When the cache is full, the entry unused for the longest time goes, along with any baked
    // picture it owns. Entries still counting towards their bake take up room and can be dropped
    // as well, which starts their count again.
    if (m_Slices.size() >= SLICES_KEPT) {
        auto oldest = std::min_element(m_Slices.begin(), m_Slices.end(),
                                       [](const BakedSlices& a, const BakedSlices& b) { return a.lastUse < b.lastUse; });
        m_Slices.erase(oldest);
    }
    BakedSlices& s = m_Slices.emplace_back();
    s.serial = texture.Serial();
    s.layout = layout;
    s.lastUse = m_SliceClock;
    return s;
}

std::unique_ptr<Texture> Canvas2D::BakeSlices(const Texture& texture, const float (&sx)[4], const float (&sy)[4],
                                              const float (&dx)[4], const float (&dy)[4])
{
    const int w = int(dx[3] - dx[0]), h = int(dy[3] - dy[0]);
    // Null tells DrawSliced to keep drawing the pieces one by one, so a renderer without target
    // support still shows the panel.
    if (w <= 0 || h <= 0 || SDL_RenderTargetSupported(m_Renderer) != SDL_TRUE) return nullptr;
    SDL_Texture* handle = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (handle == nullptr) return nullptr;
    auto baked = std::make_unique<Texture>(handle, w, h, Vec2(float(w), float(h)), texture.Path());
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    {
        // The saver lives only inside this block, so it is gone before the baked picture is
        // returned and drawn.
        RendererStateSaver saved(m_Renderer);
        if (SDL_SetRenderTarget(m_Renderer, handle) != 0) return nullptr;
        // The picture will be reused at other places and under other clips, so no clip of the
        // moment may cut into it.
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        // The target starts fully transparent, so any part that no piece covers stays see-through.
        SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 0);
        SDL_RenderClear(m_Renderer);
        // The pieces' own pixels, alpha and all: blending happens when the panel is drawn.
        Tint(texture, Color::White());
        // Blending here as well would apply alpha twice. A white pixel of alpha 128 blended onto
        // the empty target would be stored as grey 128, and drawing that over black would give
        // about 64 instead of 128.
        texture.SetBlending(false);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                SDL_Rect src = PixelRect(Rect(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]));
                // Subtracting the panel's own corner puts the top-left piece at 0, 0 of the new
                // texture.
                SDL_FRect dst{dx[col] - dx[0], dy[row] - dy[0], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
                if (src.w > 0 && src.h > 0 && dst.w > 0.0f && dst.h > 0.0f) SDL_RenderCopyF(m_Renderer, texture.Handle(), &src, &dst);
            }
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (pixels != nullptr) {
            // The pixels must be read while the new texture is still the render target. If the
            // surface or the read fails, the baked picture is still returned, only without having
            // learnt its opacity.
            if (SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0)
                baked->LearnOpacity(pixels);
            SDL_FreeSurface(pixels);
        }
    }
    return baked;
}

void Canvas2D::DrawTiled(const Texture& texture, const Rect& destination, Vec2 tileSize, Color tint)
{
    if (!Visible() || texture.Handle() == nullptr || tint.a <= 0.0f || destination.w <= 0.0f || destination.h <= 0.0f)
        return;
    // One non-positive side is enough to replace both with the natural size. If that is not
    // positive either, nothing is drawn, since the loops below could not advance.
    if (tileSize.x <= 0.0f || tileSize.y <= 0.0f) tileSize = texture.NaturalSize();
    if (tileSize.x <= 0.0f || tileSize.y <= 0.0f) return;
    float tiles = std::ceil(destination.w / tileSize.x) * std::ceil(destination.h / tileSize.y);
    // Both sides grow by the square root of the excess, which keeps the tile's shape. Tiles of 10
    // by 10 over 2000 by 2000 would be 40000; the factor sqrt(40000 / 4096) = 3.125 makes them
    // 31.25 wide, 64 in each direction.
    if (tiles > MAX_TILES) tileSize *= std::sqrt(tiles / MAX_TILES);

    Tint(texture, tint);
    const float texW = float(texture.Width());
    const float texH = float(texture.Height());
    for (float y = destination.y; y < destination.y + destination.h; y += tileSize.y) {
        float h = std::min(tileSize.y, destination.y + destination.h - y);
        for (float x = destination.x; x < destination.x + destination.w; x += tileSize.x) {
            float w = std::min(tileSize.x, destination.x + destination.w - x);
            // A cut tile shows the matching share of the picture instead of squeezing it. With
            // tiles 100 wide over a width of 250, the third is 50 wide and takes 32 pixels of a 64
            // pixel texture. At least one source pixel is kept, so the copy is not empty.
            SDL_Rect src{0, 0, std::max(1, int(std::lround(texW * w / tileSize.x))),
                         std::max(1, int(std::lround(texH * h / tileSize.y)))};
            // Whole-pixel edges, shared exactly by neighbouring tiles (no seams).
            const float x0 = std::round(x), y0 = std::round(y);
            SDL_FRect dst{x0, y0, std::round(x + w) - x0, std::round(y + h) - y0};
            // A thin remainder can round to no pixels at all and is then left out.
            if (dst.w <= 0.0f || dst.h <= 0.0f) continue;
            texture.UseBlendFor(tint.A8(), &src);
            SDL_RenderCopyF(m_Renderer, texture.Handle(), &src, &dst);
        }
    }
}

void Canvas2D::DrawPolyline(std::span<const Vec2> points, float thickness, Color startColor, Color endColor,
                            bool roundJoinsAndCaps)
{
    if (!Visible()) return;
    // The mesh is a member that is rebuilt on each call, so its vertices are valid only until the
    // next polyline.
    m_Polyline.Build(points, thickness, startColor, endColor, roundJoinsAndCaps);
    if (m_Polyline.Empty()) return;
    DrawGeometry(m_Polyline.Vertices(), m_Polyline.Indices());
}

void Canvas2D::DrawGeometry(std::span<const SDL_Vertex> vertices, std::span<const int> indices, const Texture* texture)
{
    if (!Visible() || vertices.empty()) return;
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    SDL_Texture* handle = texture != nullptr ? texture->Handle() : nullptr;
    if (handle != nullptr) {
        // Colours come from the vertices here, and a tint left over from an earlier picture would
        // multiply into them.
        SDL_SetTextureColorMod(handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(handle, 255);
        texture->UseBlendFor(0); // triangles have edges to blend
    }
    // Without indices SDL takes the vertices in order, three to a triangle. A failure is logged
    // and the frame goes on.
    if (SDL_RenderGeometry(m_Renderer, handle, vertices.data(), int(vertices.size()),
                           indices.empty() ? nullptr : indices.data(), int(indices.size())) != 0)
        gfxlog::Error("cannot draw triangles: ", SDL_GetError());
}

void Canvas2D::DrawShape()
{
    // The caller must have cleared and refilled both vectors, as they still hold the previous
    // shape.
    DrawGeometry(m_ShapeVertices, m_ShapeIndices);
}

void Canvas2D::FillRect(const Rect& rect, Color color)
{
    if (!Visible() || color.a <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) return;
    // Blend mode and colour belong to the renderer and are shared by everyone who draws with it,
    // so they are set again for each fill.
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_Renderer, color.R8(), color.G8(), color.B8(), color.A8());
    SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(m_Renderer, &r);
}

void Canvas2D::RoundedRectOutline(const Rect& rect, float radius, int segments, std::vector<Vec2>& out) const
{
    out.clear();
    // Corners clockwise on screen from the top-left; each arc has segments + 1 points.
    const Vec2 centres[4] = {{rect.x + radius, rect.y + radius},
                             {rect.x + rect.w - radius, rect.y + radius},
                             {rect.x + rect.w - radius, rect.y + rect.h - radius},
                             {rect.x + radius, rect.y + rect.h - radius}};
    // With y pointing down, growing angles run clockwise on screen. PI points left and 1.5 PI
    // points up, so the first arc goes from the left edge to the top edge, and each later corner
    // starts where the one before stopped turning.
    const float starts[4] = {Mathf::PI, 1.5f * Mathf::PI, 0.0f, 0.5f * Mathf::PI};
    for (int corner = 0; corner < 4; ++corner) {
        for (int k = 0; k <= segments; ++k) {
            // The division requires at least one segment. With radius 0 the points of a corner all
            // fall on the corner itself, but their number stays 4 * (segments + 1).
            float a = starts[corner] + 0.5f * Mathf::PI * float(k) / float(segments);
            out.push_back(centres[corner] + Vec2(std::cos(a), std::sin(a)) * radius);
        }
    }
}

void Canvas2D::FillRoundedRect(const Rect& rect, float radius, Color color)
{
    if (!Visible() || color.a <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) return;
    // A radius above half the shorter side would make the corner arcs overlap.
    radius = std::min(radius, 0.5f * std::min(rect.w, rect.h));
    // Written as a negated test so that a NaN radius also falls back to the plain rectangle, along
    // with zero and negative ones.
    if (!(radius > 0.0f)) {
        FillRect(rect, color);
        return;
    }
    int segments = PolylineMesh::ArcSegments(radius, 0.5f * Mathf::PI);
    RoundedRectOutline(rect, radius, segments, m_Outline);
    SDL_Color c = ToSdl(color);
    m_ShapeVertices.clear();
    m_ShapeIndices.clear();
    Vec2 centre = rect.Center();
    m_ShapeVertices.push_back(SDL_Vertex{{centre.x, centre.y}, c, {0.0f, 0.0f}});
    for (Vec2 p : m_Outline) m_ShapeVertices.push_back(SDL_Vertex{{p.x, p.y}, c, {0.0f, 0.0f}});
    int count = int(m_Outline.size());
    // A fan around vertex 0, which works because the outline is convex. Outline point i is vertex
    // 1 + i, and the modulo closes the shape: with 12 points the last triangle is 0, 12, 1.
    for (int i = 0; i < count; ++i) {
        m_ShapeIndices.push_back(0);
        m_ShapeIndices.push_back(1 + i);
        m_ShapeIndices.push_back(1 + (i + 1) % count);
    }
    DrawShape();
}

void Canvas2D::StrokeRoundedRect(const Rect& rect, float radius, float thickness, Color color)
{
    if (!Visible() || color.a <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f || !(thickness > 0.0f)) return;
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(rect.w, rect.h));
    // The borders on opposite sides meet, so there is no hole left. A 20 by 10 rectangle with
    // thickness 5 is simply filled, and past this point the inner rectangle has a positive size.
    if (2.0f * thickness >= std::min(rect.w, rect.h)) {
        FillRoundedRect(rect, radius, color);
        return;
    }
    // Square corners still need one segment, because the outline divides by the count.
    int segments = radius > 0.0f ? PolylineMesh::ArcSegments(radius, 0.5f * Mathf::PI) : 1;
    Rect inner(rect.x + thickness, rect.y + thickness, rect.w - 2.0f * thickness, rect.h - 2.0f * thickness);
    RoundedRectOutline(rect, radius, segments, m_Outline);
    // Using the same segment count gives both outlines the same number of points, so they pair up
    // by index even when the inner radius drops to 0. With radius 8 and thickness 3 the inner
    // radius is 5 and both arcs share a centre.
    RoundedRectOutline(inner, std::max(0.0f, radius - thickness), segments, m_InnerOutline);
    SDL_Color c = ToSdl(color);
    m_ShapeVertices.clear();
    m_ShapeIndices.clear();
    for (Vec2 p : m_Outline) m_ShapeVertices.push_back(SDL_Vertex{{p.x, p.y}, c, {0.0f, 0.0f}});
    for (Vec2 p : m_InnerOutline) m_ShapeVertices.push_back(SDL_Vertex{{p.x, p.y}, c, {0.0f, 0.0f}});
    int count = int(m_Outline.size());
    for (int i = 0; i < count; ++i) {
        int next = (i + 1) % count;
        // Inner points follow the outer ones in the vertex list. With 8 points each, the last step
        // joins outer 7 and 0 to inner 15 and 8, as triangles 7, 0, 8 and 7, 8, 15.
        int outerA = i, outerB = next, innerA = count + i, innerB = count + next;
        m_ShapeIndices.insert(m_ShapeIndices.end(), {outerA, outerB, innerB, outerA, innerB, innerA});
    }
    DrawShape();
}

void Canvas2D::FillCircle(Vec2 centre, float radius, Color color)
{
    if (!Visible() || color.a <= 0.0f || !(radius > 0.0f)) return;
    // The minimum of 8 keeps tiny circles from turning into triangles or squares.
    int segments = std::max(8, PolylineMesh::ArcSegments(radius, 2.0f * Mathf::PI));
    SDL_Color c = ToSdl(color);
    m_ShapeVertices.clear();
    m_ShapeIndices.clear();
    m_ShapeVertices.push_back(SDL_Vertex{{centre.x, centre.y}, c, {0.0f, 0.0f}});
    // The loop stops before the full turn, since that point would repeat the first one. The index
    // wraps instead: with 8 segments the last triangle is 0, 8, 1.
    for (int k = 0; k < segments; ++k) {
        float a = 2.0f * Mathf::PI * float(k) / float(segments);
        Vec2 p = centre + Vec2(std::cos(a), std::sin(a)) * radius;
        m_ShapeVertices.push_back(SDL_Vertex{{p.x, p.y}, c, {0.0f, 0.0f}});
        m_ShapeIndices.insert(m_ShapeIndices.end(), {0, 1 + k, 1 + (k + 1) % segments});
    }
    DrawShape();
}

void Canvas2D::DrawText(std::string_view text, const Rect& box, const TextStyle& style, float scale)
{
    if (Visible() && m_Text != nullptr) m_Text->Draw(text, box, style, scale);
}

void Canvas2D::DrawText(std::string_view text, Vec2 anchor, const TextStyle& style, float scale)
{
    if (Visible() && m_Text != nullptr) m_Text->Draw(text, anchor, style, scale);
}

Vec2 Canvas2D::MeasureText(std::string_view text, const TextStyle& style)
{
    // Measuring does not depend on the clip, so layout gets real sizes even while nothing is
    // visible. Without a text renderer the answer is zero.
    return m_Text != nullptr ? m_Text->MeasureText(text, style) : Vec2{};
}

void Canvas2D::PushClip(const Rect& rect)
{
    SDL_Rect clip = PixelRect(rect);
    if (!m_Clips.empty()) {
        const SDL_Rect& outer = m_Clips.back();
        SDL_Rect both{};
        // The outer rectangle is already cut to all those below it, so one intersection is enough.
        // An outer span of 0 to 100 and a new one of 80 to 180 leave 80 to 100.
        if (outer.w > 0 && SDL_IntersectRect(&outer, &clip, &both) == SDL_TRUE)
            clip = both;
        else
            clip = SDL_Rect{0, 0, 0, 0};
    }
    // ClipIsEmpty looks only at the width, so a rectangle that is 50 wide and 0 high must be
    // stored with zero width too.
    if (clip.w <= 0 || clip.h <= 0) clip = SDL_Rect{0, 0, 0, 0};
    // Empty results are pushed as well, so each PushClip still has an entry for its PopClip to
    // remove.
    m_Clips.push_back(clip);
    ApplyClip();
}

void Canvas2D::PopClip()
{
    if (m_Clips.empty()) {
        gfxlog::Warning("PopClip without a matching PushClip");
        return;
    }
    // The entry below is a finished intersection, so the previous clip comes back without being
    // worked out again.
    m_Clips.pop_back();
    ApplyClip();
}

void Canvas2D::ResetClip()
{
    m_Clips.clear();
    ApplyClip();
}

void Canvas2D::ApplyClip()
{
    // Without a renderer the stack is still kept, so pushes and pops stay balanced.
    if (m_Renderer == nullptr) return;
    if (m_Clips.empty()) {
        SDL_RenderSetClipRect(m_Renderer, nullptr);
    } else if (m_Clips.back().w <= 0) {
        // SDL reads an empty rectangle as "no clipping"; point it off the target instead.
        SDL_Rect offTarget{-16, -16, 1, 1};
        SDL_RenderSetClipRect(m_Renderer, &offTarget);
    } else {
        // SDL copies the rectangle, so later changes to the vector cannot disturb the active clip.
        SDL_RenderSetClipRect(m_Renderer, &m_Clips.back());
    }
}

} // namespace eng
