#pragma once

#include "platform/gfx/Font.h"
#include "platform/gfx/RichText.h"
#include "platform/gfx/Texture.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;

namespace eng {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    std::string font;                 // family name; empty = the game's font
    int size = 32;                    // pixel size of the font's em
    Color color = Color::White();     // runs without a <color> tag; its alpha fades every run
    bool bold = false;
    bool richText = true;             // understand <color>, <b>, <size>
    int outline = 0;                  // outline thickness in pixels, drawn behind the letters
    Color outlineColor = Color::Black();
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    float lineSpacing = 1.0f;         // multiplies the font's line advance
    bool bestFit = false;             // shrink (never grow) so the text fits its box
    int bestFitMinSize = 8;
};

// Lays out and draws labels. Each distinct label (text, font, size, weight, outline, layout) is
// rendered once into textures and kept in a least-recently-used cache; colours are applied at
// draw time, so a fading or blinking label is not re-rendered.
class TextRenderer {
public:
    static constexpr std::size_t DEFAULT_MAX_ENTRIES = 512;
    static constexpr std::size_t DEFAULT_MAX_PIXELS = std::size_t(16) << 20; // 64 MB of RGBA

    TextRenderer(SDL_Renderer* renderer, Fonts& fonts);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Size of the laid-out text in pixels, outline included (tags removed when rich text is on).
    Vec2 MeasureText(std::string_view text, const TextStyle& style);
    // The largest size <= style.size (and >= style.bestFitMinSize) at which the text fits in
    // box (box.x is the width; the height box.y counts too when it is positive).
    int FitSize(std::string_view text, const TextStyle& style, Vec2 box);

    // Draws inside a box, aligned by the style; best fit shrinks to the box. scale grows or
    // shrinks the drawn text about the box centre without re-rendering it (tween punches).
    void Draw(std::string_view text, const Rect& box, const TextStyle& style, float scale = 1.0f);
    // Draws with the alignment point at anchor (left/centre/right, top/middle/bottom).
    void Draw(std::string_view text, Vec2 anchor, const TextStyle& style, float scale = 1.0f);

    void SetCacheLimits(std::size_t maxEntries, std::size_t maxPixels);
    std::size_t CachedCount() const { return m_Lru.size(); }
    std::size_t CachedPixels() const { return m_CachedPixels; }
    // Whether the label (drawn without best fit) is in the cache.
    bool IsCached(std::string_view text, const TextStyle& style) const;
    void Clear();

private:
    // What makes two labels render the same (colours are not part of it).
    struct KeyView {
        std::string_view text;
        std::string_view font;
        int size = 0;
        int outline = 0;
        int fitWidth = -1; // -1 without best fit
        int fitHeight = -1;
        int fitMinSize = 0;
        float lineSpacing = 1.0f;
        uint8_t flags = 0; // bold, rich text, alignment

        bool operator==(const KeyView&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const KeyView& key) const;
    };
    struct Block;
    struct Layout;
    struct Node;
    Layout BuildLayout(const std::vector<TextLine>& lines, const TextStyle& style, int size);
    int FitSize(const std::vector<TextLine>& lines, const TextStyle& style, Vec2 box);
    void DrawInBox(std::string_view text, const Rect& box, const TextStyle& style, float scale, bool bestFit);
    static KeyView MakeKey(std::string_view text, const TextStyle& style, Vec2 fitBox);
    const Block* Find(std::string_view text, const TextStyle& style, Vec2 fitBox);
    void Evict();

    SDL_Renderer* m_Renderer;
    Fonts& m_Fonts;
    std::list<Node> m_Lru; // most recent first
    std::unordered_map<KeyView, std::list<Node>::iterator, KeyHash> m_Index; // views into m_Lru keys
    std::size_t m_CachedPixels = 0;
    std::size_t m_MaxEntries = DEFAULT_MAX_ENTRIES;
    std::size_t m_MaxPixels = DEFAULT_MAX_PIXELS;
};

} // namespace eng
