#pragma once

#include <SDL.h>

#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/SlicedMesh.h"
#include "platform/render/Sprite.h"

namespace eng {

// Draws a sprite at its object's place: the sprite's pivot on the object's position, turned
// with the object and scaled by its world scale.
//
// Draw modes: Simple draws the picture at its natural size (100 picture pixels per unit);
// Sliced draws it over `size` world units keeping the sprite's border fixed (boards of any
// length); Tiled repeats the middle at its natural size instead of stretching it. A `size` of
// zero means the sprite's own size.
//
// Template fields: "sprite", "color", "flipX", "flipY", "drawMode" ("Simple", "Sliced",
// "Tiled"), "size" (world units), plus the sorting fields of Renderer.
class SpriteRenderer : public Renderer {
    INKFROG_COMPONENT(SpriteRenderer, Renderer)
public:
    enum class DrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

    static void Reflect(TypeBuilder<SpriteRenderer>& t);

    const Sprite& sprite() const { return m_Sprite; }
    void SetSprite(Sprite sprite) { m_Sprite = std::move(sprite); }
    Color color() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    bool flipX() const { return m_FlipX; }
    void SetFlipX(bool f) { m_FlipX = f; }
    bool flipY() const { return m_FlipY; }
    void SetFlipY(bool f) { m_FlipY = f; }
    DrawMode drawMode() const { return m_DrawMode; }
    void SetDrawMode(DrawMode m) { m_DrawMode = m; }
    // World units before the object's scale, for Sliced and Tiled.
    Vec2 size() const;
    void SetSize(Vec2 s) { m_Size = s; }

    std::optional<Rect> bounds() const override;
    void Draw(const RenderView& view) override;

private:
    // The drawn rectangle in local units (before scale and flips), pivot at the origin.
    Rect LocalRect() const;
    void DrawMesh(const RenderView& view, const Texture& texture, Rect local);

    Sprite m_Sprite;
    Color m_Color = Color::White();
    bool m_FlipX = false;
    bool m_FlipY = false;
    DrawMode m_DrawMode = DrawMode::Simple;
    Vec2 m_Size{};

    std::vector<SlicedQuad> m_Quads;
    std::vector<SDL_Vertex> m_Vertices;
    std::vector<int> m_Indices;
};

template <>
struct FieldCodec<SpriteRenderer::DrawMode> {
    static void Read(SpriteRenderer::DrawMode& v, const Json& j, LoadContext& c);
};

} // namespace eng
