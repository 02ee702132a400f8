#pragma once

#include <vector>

#include <SDL.h>

#include "platform/render/Sprite.h"
#include "platform/render/TurnedPicture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIFields.h"

namespace eng::ui {

// A picture filling its element's box.
//  - Simple: the sprite stretched over the box (or fitted inside it with preserveAspect);
//  - Sliced: a nine-slice panel whose corners keep their size (rounded panels and buttons);
//  - Tiled: the sprite repeated at its own size;
//  - Filled: only part shown, fillAmount 0..1, growing horizontally, vertically or round like a
//    clock hand (progress bars, the ink bar, timers).
// Without a sprite the box is filled with the colour, with rounded corners of cornerRadius
// canvas units when it is positive (a plain rounded panel needs no art).
//
// Sizes: one picture pixel is 1 / pixelsPerUnitMultiplier canvas units, so sliced borders and
// tiles keep the size the art was drawn at for the reference resolution. SVG sprites are
// rasterised at the pixel size they are drawn at.
//
// Template fields (besides the Graphic ones): "m_Sprite", "m_Type" ("Simple", "Sliced", "Tiled",
// "Filled"; always with its prefix, as "type" names the component), "m_FillMethod"
// ("Horizontal", "Vertical", "Radial360"), "m_FillOrigin" (Horizontal:
// 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right, 2 top, 3 left),
// "m_FillAmount", "m_FillClockwise", "m_PreserveAspect", "m_FillCenter", "m_Border" (overrides the
// sprite's slicing borders, picture pixels [left, top, right, bottom]),
// "m_PixelsPerUnitMultiplier", "m_CornerRadius", "m_ScaleBordersToHeight".
//
// Bars and pills sliced only left and right ("fixed height" art) set scaleBordersToHeight: the
// picture's height then always fills the box's height and the borders scale with it, so the
// rounded ends stay round at any bar thickness.
class Image : public Graphic {
    INKFROG_COMPONENT(Image, Graphic)
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    static void Reflect(TypeBuilder<Image>& t);

    const Sprite& sprite() const { return m_Sprite; }
    void SetSprite(Sprite sprite) { m_Sprite = std::move(sprite); }
    // Shown instead of the sprite while set (a button's disabled look); empty = none.
    const Sprite& overrideSprite() const { return m_OverrideSprite; }
    void SetOverrideSprite(Sprite sprite) { m_OverrideSprite = std::move(sprite); }
    // What is drawn: the override when set, else the sprite.
    const Sprite& activeSprite() const { return m_OverrideSprite.empty() ? m_Sprite : m_OverrideSprite; }
    Type type() const { return m_Type; }
    void SetType(Type t) { m_Type = t; }
    FillMethod fillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod m) { m_FillMethod = m; }
    int fillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int origin) { m_FillOrigin = origin; }
    float fillAmount() const { return m_FillAmount; }
    // Kept within 0..1.
    void SetFillAmount(float amount);
    bool fillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool on) { m_FillClockwise = on; }
    bool preserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool on) { m_PreserveAspect = on; }
    bool fillCenter() const { return m_FillCenter; }
    void SetFillCenter(bool on) { m_FillCenter = on; }
    float pixelsPerUnitMultiplier() const { return m_PixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float m) { m_PixelsPerUnitMultiplier = m; }
    float cornerRadius() const { return m_CornerRadius; }
    void SetCornerRadius(float r) { m_CornerRadius = r; }
    bool scaleBordersToHeight() const { return m_ScaleBordersToHeight; }
    void SetScaleBordersToHeight(bool on) { m_ScaleBordersToHeight = on; }
    ImageBorder border() const { return m_Border; }
    void SetBorder(ImageBorder b) { m_Border = b; }

    // Sizes the element to the sprite's own size (picture pixels / multiplier).
    void SetNativeSize();
    // The slicing borders used: the override when set, else the sprite's.
    Insets EffectiveBorder() const;

    void DrawUI(const UIDrawContext& context, const UIPlacement& placement) override;
    void HashDrawState(DrawStateHash& hash) const override;

    // The part of the box drawn with preserveAspect (the box itself without).
    Rect DrawnRect(const Rect& box) const;

private:
    void PushQuad(const UIDrawContext& ctx, const UIPlacement& pl, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
                  SDL_Color colour);
    void DrawFilled(const UIDrawContext& ctx, const UIPlacement& pl, const Rect& box, SDL_Color colour);
    void DrawRadial(const UIDrawContext& ctx, const UIPlacement& pl, const Rect& box, SDL_Color colour);

    Sprite m_Sprite;
    Sprite m_OverrideSprite;
    Type m_Type = Type::Simple;
    FillMethod m_FillMethod = FillMethod::Horizontal;
    int m_FillOrigin = 0;
    float m_FillAmount = 1.0f;
    bool m_FillClockwise = true;
    bool m_PreserveAspect = false;
    bool m_FillCenter = true;
    ImageBorder m_Border;
    float m_PixelsPerUnitMultiplier = 1.0f;
    float m_CornerRadius = 0.0f;
    bool m_ScaleBordersToHeight = false;

    std::vector<SDL_Vertex> m_Vertices;
    std::vector<int> m_Indices;
    TurnedPicture m_Turned; // a turned picture's pixels, drawn without triangles where it can
};

} // namespace eng::ui

namespace eng {
template <>
struct FieldCodec<ui::Image::Type> {
    static void Read(ui::Image::Type& v, const Json& j, LoadContext& c);
};
template <>
struct FieldCodec<ui::Image::FillMethod> {
    static void Read(ui::Image::FillMethod& v, const Json& j, LoadContext& c);
};
} // namespace eng
