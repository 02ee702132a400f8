/*
 * Draws styled text from a cache of ready-made textures. A draw call builds a key from the text
 * and the parts of the style that affect the layout, and Find returns the cached block or makes
 * one: parse into runs, choose a size if fitting is on, lay the runs out, then render each to a
 * texture. A list keeps blocks in order of use while an index finds them by key, and Evict trims
 * the list from its old end. Colour, vertical alignment and scale are applied at draw time, so
 * changing them needs no new textures.
 */
#include "platform/gfx/Text.h"

#include "platform/gfx/GfxLog.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace eng {

// Where each run goes, in pixels from the block's top-left corner. Runs point into the lines given
// to BuildLayout, so those lines must outlive any use of source.
struct TextRenderer::Layout {
    struct Run {
        const TextRun* source = nullptr;
        TTF_Font* font = nullptr;
        TTF_Font* outlineFont = nullptr;
        float x = 0.0f; // top-left of the letters (not of the outline)
        float y = 0.0f;
    };
    std::vector<Run> runs;
    Vec2 size;
    int outline = 0;
};

// Rendered text, with piece rectangles relative to the block's top-left. The pixel count covers
// fills and outlines and is what the cache limit is charged with.
struct TextRenderer::Block {
    struct Piece {
        std::unique_ptr<Texture> fill;
        std::unique_ptr<Texture> outline;
        SDL_FRect fillRect{};
        SDL_FRect outlineRect{};
        std::optional<Color> color;
    };
    std::vector<Piece> pieces;
    Vec2 size;
    std::size_t pixels = 0;
};

// A cache entry. List nodes keep their address when relinked, so the views in key stay valid for
// as long as the node lives.
struct TextRenderer::Node {
    std::string text;
    std::string font;
    KeyView key; // its text and font point at the strings above
    Block block;
};

namespace {

constexpr uint8_t FLAG_BOLD = 1;
constexpr uint8_t FLAG_RICH = 2;

// Bold is bit 0, rich text is bit 1 and the alignment sits above them. Horizontal alignment
// belongs in the key because it is built into the run positions; vertical alignment only moves the
// whole block when drawn.
uint8_t KeyFlags(const TextStyle& style)
{
    return uint8_t((style.bold ? FLAG_BOLD : 0) | (style.richText ? FLAG_RICH : 0) | (int(style.align) << 2));
}

std::unique_ptr<Texture> RenderRun(SDL_Renderer* renderer, TTF_Font* font, const std::string& text)
{
    // Letters are rendered white and tinted when drawn.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        gfxlog::Error("cannot render text \"", text, "\": ", TTF_GetError());
        return nullptr;
    }
    auto texture = Texture::FromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

void DrawPiece(SDL_Renderer* renderer, const Texture& texture, const SDL_FRect& rect, Vec2 origin, Vec2 centre,
               float scale, const Color& color)
{
    SDL_FRect dst{origin.x + rect.x, origin.y + rect.y, rect.w, rect.h};
    // Scales about the box centre: with the centre at 100, an edge at 80 and a scale of 1.5 the
    // edge moves to 70.
    if (scale != 1.0f) {
        dst.x = centre.x + (dst.x - centre.x) * scale;
        dst.y = centre.y + (dst.y - centre.y) * scale;
        dst.w *= scale;
        dst.h *= scale;
    }
    SDL_SetTextureColorMod(texture.Handle(), color.R8(), color.G8(), color.B8());
    SDL_SetTextureAlphaMod(texture.Handle(), color.A8());
    SDL_RenderCopyF(renderer, texture.Handle(), nullptr, &dst);
}

} // namespace

std::size_t TextRenderer::KeyHash::operator()(const KeyView& key) const
{
    std::size_t h = std::hash<std::string_view>{}(key.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string_view>{}(key.font));
    mix(std::size_t(key.size) * 31 + std::size_t(key.outline));
    // Going through uint32_t keeps the -1 of an unfitted key from sign-extending over the other
    // bits.
    mix(std::size_t(uint32_t(key.fitWidth)) << 16 ^ std::size_t(uint32_t(key.fitHeight)));
    mix(std::size_t(key.fitMinSize) * 131 + key.flags);
    mix(std::hash<float>{}(key.lineSpacing));
    return h;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, Fonts& fonts) : m_Renderer(renderer), m_Fonts(fonts) {}

TextRenderer::~TextRenderer() = default;

// Places the runs at the given size, which may be smaller than style.size when fitting. Explicit
// run sizes and the outline shrink by the same ratio, so the text keeps its proportions. No
// textures are made, which lets FitSize and MeasureText call this just to measure.
TextRenderer::Layout TextRenderer::BuildLayout(const std::vector<TextLine>& lines, const TextStyle& style, int size)
{
    Layout layout;
    if (size <= 0 || style.size <= 0) return layout;
    float scale = float(size) / float(style.size);
    // A requested outline never rounds away: 1 pixel at a scale of 0.25 still gives 1.
    layout.outline = style.outline > 0 ? std::max(1, int(std::lround(float(style.outline) * scale))) : 0;
    TTF_Font* baseFont = m_Fonts.Get(style.font, size, style.bold);
    if (baseFont == nullptr) return layout;

    struct LineBox {
        float width = 0.0f;
        size_t firstRun = 0;
    };
    std::vector<LineBox> boxes;
    float top = 0.0f;
    float bottom = 0.0f;
    for (const TextLine& line : lines) {
        LineBox box{0.0f, layout.runs.size()};
        int ascent = 0, skip = 0, height = 0;
        for (const TextRun& run : line.runs) {
            int runSize = run.size ? std::max(1, int(std::lround(*run.size * scale))) : size;
            bool bold = style.bold || run.bold;
            TTF_Font* font = m_Fonts.Get(style.font, runSize, bold);
            // A run with no font or no measurable size is left out and takes up no width.
            if (font == nullptr) continue;
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font, run.text.c_str(), &w, &h) != 0) continue;
            Layout::Run placed;
            placed.source = &run;
            placed.font = font;
            placed.outlineFont = layout.outline > 0 ? m_Fonts.Get(style.font, runSize, bold, layout.outline) : nullptr;
            placed.x = box.width;
            placed.y = float(TTF_FontAscent(font)); // turned into a top below, once the line's ascent is known
            layout.runs.push_back(placed);
            box.width += float(w);
            ascent = std::max(ascent, TTF_FontAscent(font));
            skip = std::max(skip, TTF_FontLineSkip(font));
            height = std::max(height, TTF_FontHeight(font));
        }
        if (layout.runs.size() == box.firstRun) { // blank line: the base font's metrics
            ascent = TTF_FontAscent(baseFont);
            skip = TTF_FontLineSkip(baseFont);
            height = TTF_FontHeight(baseFont);
        }
        // Puts all runs of the line on one baseline. With a line ascent of 30, a run whose own
        // ascent is 20 starts 10 pixels below the line's top.
        for (size_t i = box.firstRun; i < layout.runs.size(); ++i)
            layout.runs[i].y = top + float(ascent) - layout.runs[i].y;
        // The block ends at the last line's height, while line spacing only moves the start of the
        // next line.
        bottom = top + float(height);
        top += float(skip) * style.lineSpacing;
        boxes.push_back(box);
    }

    float contentWidth = 0.0f;
    for (const LineBox& box : boxes) contentWidth = std::max(contentWidth, box.width);
    float alignFactor = style.align == TextAlign::Center ? 0.5f : style.align == TextAlign::Right ? 1.0f : 0.0f;
    for (size_t line = 0; line < boxes.size(); ++line) {
        size_t end = line + 1 < boxes.size() ? boxes[line + 1].firstRun : layout.runs.size();
        // Rounding down keeps the shift on whole pixels: a 60 pixel line centred in 101 moves by
        // 20, not 20.5. The added outline makes room for the border on the left.
        float shift = std::floor((contentWidth - boxes[line].width) * alignFactor) + float(layout.outline);
        for (size_t i = boxes[line].firstRun; i < end; ++i) {
            layout.runs[i].x += shift;
            layout.runs[i].y += float(layout.outline);
        }
    }
    layout.size = {contentWidth + 2.0f * float(layout.outline), std::max(0.0f, bottom) + 2.0f * float(layout.outline)};
    return layout;
}

// Finds a size between the minimum and style.size at which the text fits the box, with half a
// pixel of tolerance. A box height of zero or less sets no height limit. If nothing fits, the
// minimum is returned and the text overflows.
int TextRenderer::FitSize(const std::vector<TextLine>& lines, const TextStyle& style, Vec2 box)
{
    int maxSize = std::max(1, style.size);
    int minSize = std::clamp(style.bestFitMinSize, 1, maxSize);
    auto measure = [&](int size) { return BuildLayout(lines, style, size).size; };
    auto fits = [&](Vec2 m) { return m.x <= box.x + 0.5f && (box.y <= 0.0f || m.y <= box.y + 0.5f); };

    Vec2 full = measure(maxSize);
    if (fits(full) || maxSize == minSize) return maxSize;
    // Text grows almost linearly with its size: start from the estimate, then correct by steps.
    float ratio = full.x > 0.0f ? box.x / full.x : 1.0f;
    if (box.y > 0.0f && full.y > 0.0f) ratio = std::min(ratio, box.y / full.y);
    // For example, size 40 measuring 300 wide in a box of 200 starts at 26. The upper bound is
    // maxSize - 1 because maxSize has just failed, and minSize is below maxSize here, so the clamp
    // range is valid.
    int size = std::clamp(int(std::floor(float(maxSize) * ratio)), minSize, maxSize - 1);
    while (size > minSize && !fits(measure(size))) --size;
    while (size + 1 < maxSize && fits(measure(size + 1))) ++size;
    return size;
}

int TextRenderer::FitSize(std::string_view text, const TextStyle& style, Vec2 box)
{
    return FitSize(ParseRichText(text, style.richText), style, box);
}

// The key only views the text and the font name, so it is good for a lookup but must be pointed at
// owned strings before it is stored. A box without width means no fitting; the fit fields then
// take fixed values, so bestFitMinSize cannot split otherwise equal entries. Fractional boxes are
// rounded up: widths of 199.2 and 199.8 share one entry.
TextRenderer::KeyView TextRenderer::MakeKey(std::string_view text, const TextStyle& style, Vec2 fitBox)
{
    bool fit = fitBox.x > 0.0f;
    return KeyView{text,
                   style.font,
                   style.size,
                   style.outline,
                   fit ? int(std::ceil(fitBox.x)) : -1,
                   fit ? int(std::ceil(std::max(0.0f, fitBox.y))) : -1,
                   fit ? style.bestFitMinSize : 0,
                   style.lineSpacing,
                   KeyFlags(style)};
}

// Looks for the unfitted entry only and leaves the order of use unchanged.
bool TextRenderer::IsCached(std::string_view text, const TextStyle& style) const
{
    return m_Index.contains(MakeKey(text, style, {}));
}

// Takes the size from a cached block when there is one; otherwise lays the text out without
// rendering or caching it.
Vec2 TextRenderer::MeasureText(std::string_view text, const TextStyle& style)
{
    if (auto it = m_Index.find(MakeKey(text, style, {})); it != m_Index.end()) return it->second->block.size;
    return BuildLayout(ParseRichText(text, style.richText), style, style.size).size;
}

// The returned block belongs to the cache, so use it before the next call to Find, SetCacheLimits
// or Clear, which may free it.
const TextRenderer::Block* TextRenderer::Find(std::string_view text, const TextStyle& style, Vec2 fitBox)
{
    bool fit = fitBox.x > 0.0f;
    KeyView key = MakeKey(text, style, fitBox);
    if (auto it = m_Index.find(key); it != m_Index.end()) {
        // Splicing moves the node to the front without invalidating the iterator held in the
        // index.
        m_Lru.splice(m_Lru.begin(), m_Lru, it->second);
        return &it->second->block;
    }

    std::vector<TextLine> lines = ParseRichText(text, style.richText);
    int size = fit ? FitSize(lines, style, fitBox) : style.size;
    Layout layout = BuildLayout(lines, style, size);

    Node& node = m_Lru.emplace_front();
    node.text = std::string(text);
    node.font = style.font;
    node.key = key;
    // The copied key still views the caller's strings, which may be gone by the next lookup, so it
    // is pointed at the node's own copies before it enters the index.
    node.key.text = node.text;
    node.key.font = node.font;
    Block& block = node.block;
    block.size = layout.size;
    for (const Layout::Run& run : layout.runs) {
        Block::Piece piece;
        piece.color = run.source->color;
        piece.fill = RenderRun(m_Renderer, run.font, run.source->text);
        if (!piece.fill) continue;
        piece.fillRect = {run.x, run.y, float(piece.fill->Width()), float(piece.fill->Height())};
        block.pixels += size_t(piece.fill->Width()) * size_t(piece.fill->Height());
        if (run.outlineFont != nullptr) {
            piece.outline = RenderRun(m_Renderer, run.outlineFont, run.source->text);
            if (piece.outline) {
                float o = float(layout.outline);
                // The outlined glyphs are larger by the outline on each side, so their rectangle
                // starts that much earlier and the letters line up: with an outline of 2, a first
                // run at x = 2 has its outline at 0.
                piece.outlineRect = {run.x - o, run.y - o, float(piece.outline->Width()), float(piece.outline->Height())};
                block.pixels += size_t(piece.outline->Width()) * size_t(piece.outline->Height());
            }
        }
        block.pieces.push_back(std::move(piece));
    }
    m_CachedPixels += block.pixels;
    m_Index.emplace(node.key, m_Lru.begin());
    // The new node is at the front and Evict keeps at least one, so block is still valid
    // afterwards.
    Evict();
    return &block;
}

void TextRenderer::Evict()
{
    // The newest block stays even if it exceeds the pixel limit by itself, because the caller is
    // about to draw it.
    while (m_Lru.size() > 1 && (m_Lru.size() > m_MaxEntries || m_CachedPixels > m_MaxPixels)) {
        Node& oldest = m_Lru.back();
        // Erase from the index first: its key views strings that are destroyed with the node.
        m_Index.erase(oldest.key);
        m_CachedPixels -= oldest.block.pixels;
        m_Lru.pop_back();
    }
}

void TextRenderer::Draw(std::string_view text, const Rect& box, const TextStyle& style, float scale)
{
    DrawInBox(text, box, style, scale, style.bestFit);
}

void TextRenderer::DrawInBox(std::string_view text, const Rect& box, const TextStyle& style, float scale, bool bestFit)
{
    // Written as a negation so that a NaN scale is rejected too.
    if (text.empty() || style.size <= 0 || !(scale > 0.0f)) return;
    bool fit = bestFit && box.w > 0.0f;
    const Block* block = Find(text, style, fit ? Vec2(box.w, box.h) : Vec2());
    if (block == nullptr || block->pieces.empty()) return;

    float ax = style.align == TextAlign::Center ? 0.5f : style.align == TextAlign::Right ? 1.0f : 0.0f;
    float ay = style.verticalAlign == TextVerticalAlign::Middle ? 0.5f
               : style.verticalAlign == TextVerticalAlign::Bottom ? 1.0f : 0.0f;
    // A block 120 wide centred in a box of 200 starts 40 in. If the block is wider than the box
    // the offset turns negative and it sticks out equally on both sides.
    Vec2 origin{box.x + (box.w - block->size.x) * ax, box.y + (box.h - block->size.y) * ay};
    // Unscaled letters land on whole pixels, so they stay crisp.
    if (scale == 1.0f) origin = {std::round(origin.x), std::round(origin.y)};
    Vec2 centre = box.Center();

    // Multiplying by the text's alpha makes the outline fade together with the letters.
    Color outlineColor = style.outlineColor.WithAlpha(style.outlineColor.a * style.color.a);
    // Outlines are all drawn before the fills, so a run's outline cannot cover the letters of its
    // neighbour.
    for (const Block::Piece& piece : block->pieces)
        if (piece.outline) DrawPiece(m_Renderer, *piece.outline, piece.outlineRect, origin, centre, scale, outlineColor);
    for (const Block::Piece& piece : block->pieces) {
        // A colour tag replaces the style's colour but still follows its alpha.
        Color color = piece.color ? piece.color->WithAlpha(piece.color->a * style.color.a) : style.color;
        DrawPiece(m_Renderer, *piece.fill, piece.fillRect, origin, centre, scale, color);
    }
}

void TextRenderer::Draw(std::string_view text, Vec2 anchor, const TextStyle& style, float scale)
{
    // With an empty box, alignment works around the point itself: centred text extends half its
    // width to each side. There is no width to fit into, so fitting is off.
    DrawInBox(text, Rect(anchor.x, anchor.y, 0.0f, 0.0f), style, scale, false);
}

void TextRenderer::SetCacheLimits(std::size_t maxEntries, std::size_t maxPixels)
{
    // At least one entry, to match the one block Evict keeps.
    m_MaxEntries = std::max<std::size_t>(1, maxEntries);
    m_MaxPixels = maxPixels;
    Evict();
}

void TextRenderer::Clear()
{
    // The index goes first because its keys view strings owned by the list nodes.
    m_Index.clear();
    m_Lru.clear();
    m_CachedPixels = 0;
}

} // namespace eng
