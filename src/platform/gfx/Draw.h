#pragma once

#include "platform/gfx/PolylineMesh.h"
#include "platform/gfx/Text.h"
#include "platform/gfx/Texture.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec.h"

#include <SDL.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace eng {

class Display;

// Widths of a nine-slice picture's fixed borders, in the texture's natural units.
struct Insets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// Everything the engine draws in a frame goes through here: pictures, lines, panels, text.
// Coordinates are output pixels as floats (x right, y down); angles are degrees clockwise on
// screen. Drawing is alpha-blended. It draws to whatever the renderer targets at the moment
// (the display, or a RenderTarget between Begin and End).
class Canvas2D {
public:
    // Draws of one nine-slice panel at one size before it is put together; panels kept so.
    static constexpr int SLICES_SETTLE_REQUESTS = 3;
    static constexpr size_t SLICES_KEPT = 128;

    explicit Canvas2D(SDL_Renderer* renderer, TextRenderer* text = nullptr);
    explicit Canvas2D(Display& display, TextRenderer* text = nullptr);

    SDL_Renderer* Renderer() const { return m_Renderer; }
    void SetTextRenderer(TextRenderer* text) { m_Text = text; }
    TextRenderer* Text() const { return m_Text; }

    // position is where the pivot lands (pivot 0..1 across the picture, (0.5, 0.5) = centre);
    // rotation turns about the pivot. source is in the texture's natural units (whole picture
    // when empty). A negative size mirrors, like a negative scale.
    void DrawTexture(const Texture& texture, const std::optional<Rect>& source, Vec2 position, Vec2 size,
                     float rotationDegrees = 0.0f, Vec2 pivot = {0.5f, 0.5f}, Color tint = Color::White(),
                     bool flipX = false, bool flipY = false);
    void DrawTexture(const Texture& texture, const Rect& destination, Color tint = Color::White());
    // Nine-slice: corners keep their size (borders * borderScale, shrunk only when the rectangle
    // is smaller than two borders), edges stretch along, the middle stretches both ways. A panel
    // drawn at the same size frame after frame is put together once into a picture of its own
    // and then copied whole (nine stretched copies a frame cost the software renderer dearly).
    void DrawSliced(const Texture& texture, const Insets& borders, const Rect& destination, float borderScale = 1.0f,
                    Color tint = Color::White());
    // Repeats the picture at tileSize pixels from the top-left corner (natural size when the tile
    // size is not positive); the last row and column are cut to the rectangle.
    void DrawTiled(const Texture& texture, const Rect& destination, Vec2 tileSize, Color tint = Color::White());

    void DrawPolyline(std::span<const Vec2> points, float thickness, Color startColor, Color endColor,
                      bool roundJoinsAndCaps = true);
    // Raw triangles (particles, custom shapes); texture may be null.
    void DrawGeometry(std::span<const SDL_Vertex> vertices, std::span<const int> indices, const Texture* texture = nullptr);

    void FillRect(const Rect& rect, Color color);
    void FillRoundedRect(const Rect& rect, float radius, Color color);
    // A border of the given thickness just inside the rectangle.
    void StrokeRoundedRect(const Rect& rect, float radius, float thickness, Color color);
    void FillCircle(Vec2 centre, float radius, Color color);

    // Needs a TextRenderer (nothing is drawn without one).
    void DrawText(std::string_view text, const Rect& box, const TextStyle& style, float scale = 1.0f);
    void DrawText(std::string_view text, Vec2 anchor, const TextStyle& style, float scale = 1.0f);
    Vec2 MeasureText(std::string_view text, const TextStyle& style);

    // Clipping (scroll views): each rectangle is intersected with the ones already pushed.
    void PushClip(const Rect& rect);
    void PopClip();
    // Drops every clip (a new frame, or a change of target).
    void ResetClip();
    std::size_t ClipDepth() const { return m_Clips.size(); }
    // True while the pushed rectangles leave nothing visible; drawing is then skipped.
    bool ClipIsEmpty() const { return !m_Clips.empty() && m_Clips.back().w <= 0; }

private:
    bool Visible() const { return m_Renderer != nullptr && !ClipIsEmpty(); }
    void ApplyClip();
    // The part of the target drawing can reach: the viewport, cut to the clip.
    SDL_FRect VisibleArea() const;
    void Tint(const Texture& texture, const Color& tint);
    void DrawShape(); // m_ShapeVertices / m_ShapeIndices
    void RoundedRectOutline(const Rect& rect, float radius, int segmentsPerCorner, std::vector<Vec2>& out) const;

    // A nine-slice panel put together at one size, and how often it was asked for before that.
    struct BakedSlices {
        unsigned long long serial = 0;    // the texture's
        std::array<int, 6> layout{};      // the pieces' inner edges and the size, from the corner
        int requests = 0;
        unsigned long long lastUse = 0;
        std::unique_ptr<Texture> baked;
    };
    BakedSlices& SlicesFor(const Texture& texture, const std::array<int, 6>& layout);
    std::unique_ptr<Texture> BakeSlices(const Texture& texture, const float (&sx)[4], const float (&sy)[4],
                                        const float (&dx)[4], const float (&dy)[4]);

    SDL_Renderer* m_Renderer;
    TextRenderer* m_Text;
    std::vector<BakedSlices> m_Slices;
    unsigned long long m_SliceClock = 0;
    std::vector<SDL_Rect> m_Clips; // an empty intersection is stored with zero width
    PolylineMesh m_Polyline;
    std::vector<SDL_Vertex> m_ShapeVertices;
    std::vector<int> m_ShapeIndices;
    std::vector<Vec2> m_Outline;
    std::vector<Vec2> m_InnerOutline;
};

} // namespace eng
