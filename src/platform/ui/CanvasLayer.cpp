#include "platform/ui/CanvasLayer.h"

#include <algorithm>

#include "platform/gfx/Draw.h"
#include "platform/gfx/GfxLog.h"
#include "platform/gfx/RendererState.h"
#include "platform/render/Graphics.h"
#include "platform/render/OutputPixels.h"
#include "platform/ui/Graphic.h"

namespace eng::ui {

namespace {

bool SoftwareRenderer(SDL_Renderer* renderer)
{
    static SDL_Renderer* asked = nullptr;
    static bool software = false;
    if (renderer != asked) {
        SDL_RendererInfo info{};
        software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                   (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
        asked = renderer;
    }
    return software;
}

// Columns of one band: nothing there, every pixel opaque, or something to blend.
enum class Cover : unsigned char { None, Opaque, Blend };

// Gaps narrower than this between covered columns are blended through rather than cut around.
constexpr int SMALL_GAP = 16;

} // namespace

CanvasLayer::~CanvasLayer() { Release(); }

void CanvasLayer::Release()
{
    if (m_Texture) SDL_DestroyTexture(m_Texture);
    m_Texture = nullptr;
    m_Held = 0;
    m_Pieces.clear();
}

size_t CanvasLayer::Draw(Canvas2D& canvas, const std::vector<UIDrawItem>& items, uint64_t seed, const DrawRange& drawItems)
{
    ++m_Frame;
    SDL_Renderer* renderer = canvas.Renderer();
    if (!s_Enabled) return 0; // kept for when layers are switched on again
    if (renderer == nullptr || !SoftwareRenderer(renderer) || SDL_GetRenderTarget(renderer) != nullptr) {
        Release();
        return 0;
    }
    if (m_Owner != renderer) {
        // A picture belongs to the renderer that made it, which took it along when it went.
        m_Texture = nullptr;
        Release();
        m_Owner = renderer;
    }
    // Running digests in drawing order, and how long each has stayed the same.
    DrawStateHash running(seed);
    running.Add(uint64_t(TextureCache::Generation()));
    std::vector<int> ages(items.size());
    size_t steady = 0;
    bool stillSteady = true;
    for (size_t i = 0; i < items.size(); ++i) {
        const UIDrawItem& item = items[i];
        running.Add(static_cast<const void*>(item.graphic)).Add(item.graphic->DrawColor(item.alpha));
        running.Add(item.placement.rect).Add(item.placement.toCanvas).Add(item.clipped);
        if (item.clipped) running.Add(item.clip);
        item.graphic->HashDrawState(running);
        const uint64_t key = running.value();
        ages[i] = i < m_Keys.size() && m_Keys[i] == key ? m_Ages[i] + 1 : 0;
        if (i < m_Keys.size()) m_Keys[i] = key;
        else m_Keys.push_back(key);
        if (stillSteady && ages[i] >= m_Settle) steady = i + 1;
        else stillSteady = false;
    }
    m_Keys.resize(items.size());
    m_Ages = std::move(ages);

    const PixelSize output = Graphics::outputSize();
    const bool heldStillShown = m_Texture && m_Held <= items.size() && m_Held > 0 && m_Keys[m_Held - 1] == m_HeldKey &&
                                m_Width == output.width && m_Height == output.height;
    if (m_Texture && !heldStillShown) {
        // Thrown away soon after it was made: this screen changes often, so wait longer next time.
        if (m_Frame - m_BuiltAt < 4L * m_Settle) m_Settle = std::min(MAX_SETTLE_FRAMES, m_Settle * 2);
        Release();
    }
    if (steady >= MIN_ITEMS && (!m_Texture || steady != m_Held)) {
        if (!Rebuild(canvas, steady, drawItems)) Release();
    }
    if (!m_Texture) return 0;

    // Opaque parts first without blending, then the rest; the pieces never overlap. The
    // see-through ones (a pop-up's dimming veil over the whole screen) are blended here from
    // the premultiplied copy where the output can be reached, several pixels at a time.
    OutputPixels out;
    for (bool blend : {false, true}) {
        const bool ownBlend = blend && OutputPixels::Open(renderer, out);
        SDL_SetTextureBlendMode(m_Texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        for (const Piece& p : m_Pieces) {
            if (p.blend != blend) continue;
            if (ownBlend) {
                BlendPiece(out, p);
                continue;
            }
            const SDL_Rect from{p.rect.x - m_Origin.x, p.rect.y - m_Origin.y, p.rect.w, p.rect.h};
            SDL_RenderCopy(renderer, m_Texture, &from, &p.rect);
        }
    }
    return m_Held;
}

void CanvasLayer::BlendPiece(const OutputPixels& out, const Piece& piece) const
{
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&piece.rect, &out.area, &shown)) return;
    for (int y = shown.y; y < shown.y + shown.h; ++y) {
        const uint32_t* from = m_Premultiplied.data() + size_t(y - m_Origin.y) * size_t(m_CoveredWidth) + size_t(shown.x - m_Origin.x);
        if (m_RowUniform[size_t(y - m_Origin.y)]) BlendPremultipliedSpan(out.At(shown.x, y), *from, shown.w);
        else BlendPremultipliedRow(out.At(shown.x, y), from, shown.w);
    }
}

void CanvasLayer::FindUniformRows()
{
    m_RowUniform.clear();
    if (m_CoveredWidth <= 0) return;
    for (size_t start = 0; start < m_Premultiplied.size(); start += size_t(m_CoveredWidth)) {
        const uint32_t* row = m_Premultiplied.data() + start;
        m_RowUniform.push_back(std::all_of(row, row + m_CoveredWidth, [&](uint32_t c) { return c == row[0]; }) ? 1 : 0);
    }
}

bool CanvasLayer::Rebuild(Canvas2D& canvas, size_t count, const DrawRange& drawItems)
{
    SDL_Renderer* renderer = canvas.Renderer();
    const PixelSize output = Graphics::outputSize();
    if (output.Empty()) return false;
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, output.width,
                                            output.height);
    if (target == nullptr) return false;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, output.width, output.height, 32, SDL_PIXELFORMAT_ARGB8888);
    bool read = false;
    if (pixels != nullptr) {
        RendererStateSaver saved(renderer);
        if (SDL_SetRenderTarget(renderer, target) == 0) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            drawItems(0, count);
            canvas.ResetClip();
            read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0;
        }
    }
    SDL_DestroyTexture(target);
    canvas.ResetClip();
    if (!read) {
        SDL_FreeSurface(pixels);
        return false;
    }
    auto* px = static_cast<uint32_t*>(pixels->pixels);
    const int pitch = pixels->pitch / 4;
    FindPieces(px, output.width, output.height, pitch);
    // Only the covered part is kept: a strip of buttons does not hold a whole screen of pixels.
    SDL_Rect covered{0, 0, 0, 0};
    for (const Piece& p : m_Pieces) {
        if (covered.w == 0) covered = p.rect;
        else SDL_UnionRect(&covered, &p.rect, &covered);
    }
    // Blending into a transparent picture leaves colours multiplied by their coverage, as the
    // engine's own blend wants them; copied by SDL with blending they must be straight again.
    m_Premultiplied.clear();
    m_Premultiplied.reserve(size_t(std::max(0, covered.w)) * size_t(std::max(0, covered.h)));
    for (int y = covered.y; y < covered.y + covered.h; ++y) {
        uint32_t* row = px + size_t(y) * size_t(pitch) + size_t(covered.x);
        m_Premultiplied.insert(m_Premultiplied.end(), row, row + covered.w);
        for (uint32_t* p = row; p < row + covered.w; ++p) {
            const uint32_t a = *p >> 24;
            if (a == 0 || a == 255) continue;
            auto straight = [a](uint32_t c) { return std::min(255u, (c * 255u + a / 2) / a); };
            *p = (a << 24) | (straight((*p >> 16) & 0xFF) << 16) | (straight((*p >> 8) & 0xFF) << 8) | straight(*p & 0xFF);
        }
    }
    m_CoveredWidth = std::max(0, covered.w);
    FindUniformRows();
    if (m_Texture) SDL_DestroyTexture(m_Texture);
    m_Texture = nullptr;
    if (covered.w > 0 && covered.h > 0) {
        SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(px + size_t(covered.y) * size_t(pitch) + size_t(covered.x), covered.w,
                                                               covered.h, 32, pixels->pitch, SDL_PIXELFORMAT_ARGB8888);
        if (part != nullptr) m_Texture = SDL_CreateTextureFromSurface(renderer, part);
        SDL_FreeSurface(part);
    } else {
        // Nothing covered: an empty picture that draws nothing still holds the items.
        m_Texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    }
    m_Origin = {covered.x, covered.y};
    SDL_FreeSurface(pixels);
    if (m_Texture == nullptr) {
        gfxlog::Warning("cannot keep a canvas picture: ", SDL_GetError());
        return false;
    }
    m_Held = count;
    m_HeldKey = m_Keys[count - 1];
    m_Width = output.width;
    m_Height = output.height;
    m_BuiltAt = m_Frame;
    ++m_Rebuilds;
    return true;
}

void CanvasLayer::FindPieces(const uint32_t* pixels, int width, int height, int pitch)
{
    m_Pieces.clear();
    std::vector<Cover> columns(static_cast<size_t>(width));
    for (int y0 = 0; y0 < height; y0 += BAND_ROWS) {
        const int y1 = std::min(height, y0 + BAND_ROWS);
        for (int x = 0; x < width; ++x) {
            bool any = false, all = true;
            for (int y = y0; y < y1; ++y) {
                const uint32_t a = pixels[size_t(y) * size_t(pitch) + size_t(x)] >> 24;
                any = any || a != 0;
                all = all && a == 255;
            }
            columns[size_t(x)] = !any ? Cover::None : all ? Cover::Opaque : Cover::Blend;
        }
        // Short gaps between covered columns are blended through.
        for (int x = 0; x < width;) {
            if (columns[size_t(x)] != Cover::None) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && columns[size_t(end)] == Cover::None) ++end;
            if (x > 0 && end < width && end - x < SMALL_GAP)
                std::fill(columns.begin() + x, columns.begin() + end, Cover::Blend);
            x = end;
        }
        const size_t bandStart = m_Pieces.size();
        for (int x = 0; x < width;) {
            const Cover kind = columns[size_t(x)];
            int end = x;
            while (end < width && columns[size_t(end)] == kind) ++end;
            if (kind != Cover::None) {
                const SDL_Rect rect{x, y0, end - x, y1 - y0};
                const bool blend = kind == Cover::Blend;
                // The same columns as a piece of the band above: one taller piece.
                bool merged = false;
                for (size_t i = 0; i < bandStart && !merged; ++i) {
                    Piece& above = m_Pieces[i];
                    if (above.blend == blend && above.rect.x == rect.x && above.rect.w == rect.w &&
                        above.rect.y + above.rect.h == y0) {
                        above.rect.h += rect.h;
                        merged = true;
                    }
                }
                if (!merged) m_Pieces.push_back({rect, blend});
            }
            x = end;
        }
    }
}

} // namespace eng::ui
