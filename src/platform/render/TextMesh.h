#pragma once

#include <string>

#include "platform/gfx/Text.h"
#include "platform/math/Color.h"
#include "platform/render/Renderer.h"

namespace eng {

// Text standing in the world (floating scores, labels on level objects). The font size is the
// height of the font's em in world units, times the object's world y scale; the anchor says
// which point of the text block sits on the object's position, the alignment how lines of
// different lengths line up. Rich-text tags (<color>, <b>, <size>) are understood unless
// richText is off. Text is always drawn upright.
//
// Template fields: "text", "fontSize", "color", "anchor" ("UpperLeft" ... "LowerRight"),
// "alignment" ("Left", "Center", "Right"), "richText", "font" (family, empty = the game's),
// "bold", "lineSpacing", "outlineWidth" (world units), "outlineColor", plus the sorting fields.
class TextMesh : public Renderer {
    INKFROG_COMPONENT(TextMesh, Renderer)
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    static void Reflect(TypeBuilder<TextMesh>& t);

    const std::string& text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    float fontSize() const { return m_FontSize; }
    void SetFontSize(float size) { m_FontSize = size; }
    Color color() const { return m_Color; }
    void SetColor(Color c) { m_Color = c; }
    Anchor anchor() const { return m_Anchor; }
    void SetAnchor(Anchor a) { m_Anchor = a; }
    TextAlign alignment() const { return m_Alignment; }
    void SetAlignment(TextAlign a) { m_Alignment = a; }
    bool richText() const { return m_RichText; }
    void SetRichText(bool on) { m_RichText = on; }
    void SetFont(std::string family) { m_Font = std::move(family); }
    void SetBold(bool bold) { m_Bold = bold; }
    void SetOutline(float width, Color color) { m_OutlineWidth = width; m_OutlineColor = color; }

    // The text block in world units: measured by the installed text renderer, estimated without one.
    Vec2 blockSize() const;

    std::optional<Rect> bounds() const override;
    void Draw(const RenderView& view) override;

private:
    TextStyle Style(float pixelsPerUnit) const;
    float WorldSize() const;
    // Where the block's top-left corner is, given its size, relative to the anchor point (y up).
    Vec2 TopLeftOffset(Vec2 size) const;

    std::string m_Text;
    float m_FontSize = 0.5f;
    Color m_Color = Color::White();
    Anchor m_Anchor = Anchor::MiddleCenter;
    TextAlign m_Alignment = TextAlign::Center;
    bool m_RichText = true;
    std::string m_Font;
    bool m_Bold = false;
    float m_LineSpacing = 1.0f;
    float m_OutlineWidth = 0.0f;
    Color m_OutlineColor = Color::Black();
    float m_DrawnPixelsPerUnit = 0.0f; // the scale of the last drawing; 0 until drawn
};

template <>
struct FieldCodec<TextMesh::Anchor> {
    static void Read(TextMesh::Anchor& v, const Json& j, LoadContext& c);
};
template <>
struct FieldCodec<TextAlign> {
    static void Read(TextAlign& v, const Json& j, LoadContext& c);
};

} // namespace eng
