#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"
#include "platform/gfx/Draw.h"
#include "platform/math/Vec.h"

namespace eng {

class Texture;

// A picture to draw in the world: a resource path under the assets without extension
// ("Sprites/Items/board_wood", the .svg or .png is found by Resources), or a texture made at run
// time (a thumbnail). A sprite is a small value; it holds no texture of a file, which is asked
// of the texture cache when drawn (so SVGs are rasterised at the size they are drawn at).
//
// Sizes: the natural size is in picture pixels (an SVG's width/height attributes, a PNG's
// pixels); in the world 100 picture pixels make one unit, so a 200 x 30 px board is 2 x 0.3.
// The pivot is where the object's position sits, (0, 0) bottom-left to (1, 1) top-right, the
// centre by default. The border (picture pixels) is kept fixed by sliced and tiled drawing.
class Sprite {
public:
    static constexpr float PIXELS_PER_UNIT = 100.0f;

    Sprite() = default;

    // The sprite of a picture resource; nothing (and the reason in `error`) when there is no
    // such picture or the path is not a resource path.
    static std::optional<Sprite> Find(std::string_view path, std::string* error = nullptr);
    // The same, logging the error and giving an empty sprite.
    static Sprite Load(std::string_view path);
    // A sprite of a texture held in memory; the sprite shares ownership of it.
    static Sprite FromTexture(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f});

    bool empty() const { return m_File.empty() && !m_Texture; }
    explicit operator bool() const { return !empty(); }

    // The resource path ("" for a texture sprite) and the file it was found at.
    const std::string& path() const { return m_Path; }
    const std::string& file() const { return m_File; }
    // The texture a sprite made from one holds (null for a picture resource).
    const Texture* heldTexture() const { return m_Texture.get(); }

    // Natural size in picture pixels, and in world units.
    Vec2 pixelSize() const { return m_PixelSize; }
    Vec2 size() const { return m_PixelSize / pixelsPerUnit; }

    Vec2 pivot{0.5f, 0.5f};
    Insets border;         // picture pixels: left, top, right, bottom
    float pixelsPerUnit = PIXELS_PER_UNIT;

    // The texture to draw at the given height in output pixels (SVGs are rasterised near that
    // height). Null without an installed display or when the file cannot be read.
    std::shared_ptr<Texture> texture(float drawHeightPixels = 0.0f) const;

    bool operator==(const Sprite& o) const
    {
        return m_Path == o.m_Path && m_Texture == o.m_Texture && pivot == o.pivot && pixelsPerUnit == o.pixelsPerUnit &&
               border.left == o.border.left && border.top == o.border.top && border.right == o.border.right &&
               border.bottom == o.border.bottom;
    }

private:
    std::string m_Path;
    std::string m_File;
    Vec2 m_PixelSize{};
    std::shared_ptr<Texture> m_Texture;
};

// A sprite field: "Sprites/Items/board_wood", null (no sprite), or
// {"path": "Sprites/Items/board_wood", "pivot": [0.5, 0.5], "border": [16, 12, 16, 12],
//  "pixelsPerUnit": 100} (border: left, top, right, bottom in picture pixels).
// A path without a picture is refused with an error naming the field.
template <>
struct FieldCodec<Sprite> {
    static void Read(Sprite& v, const Json& j, LoadContext& c);
};

} // namespace eng
