/*
 * Measures a block of text and draws it in output pixels, placed so that the chosen anchor point
 * falls on the object's position. Style turns world sizes into whole pixels for a given scale, and
 * both Draw and blockSize() use it, so measuring and drawing agree. Draw leaves its scale in
 * m_DrawnPixelsPerUnit, which blockSize() prefers afterwards; before the first drawing it asks the
 * main camera. bounds() is blockSize() shifted by the anchor offset, with no rotation.
 */
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/gfx/Draw.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderFields.h"

namespace eng {

INKFROG_REGISTER_COMPONENT(TextMesh)

namespace {
// Text that has never been drawn and has no camera to be seen by is measured at this scale.
constexpr float FALLBACK_PIXELS_PER_UNIT = 100.0f;
} // namespace

void FieldCodec<TextMesh::Anchor>::Read(TextMesh::Anchor& v, const Json& j, LoadContext& c)
{
    using A = TextMesh::Anchor;
    ReadNamedEnum(v, j, c,
                  {{"UpperLeft", A::UpperLeft}, {"UpperCenter", A::UpperCenter}, {"UpperRight", A::UpperRight},
                   {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
                   {"LowerLeft", A::LowerLeft}, {"LowerCenter", A::LowerCenter}, {"LowerRight", A::LowerRight}});
}

void FieldCodec<TextAlign>::Read(TextAlign& v, const Json& j, LoadContext& c)
{
    ReadNamedEnum(v, j, c, {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}});
}

void TextMesh::Reflect(TypeBuilder<TextMesh>& t)
{
    RenderField(t, "text", &TextMesh::m_Text);
    RenderField(t, "fontSize", &TextMesh::m_FontSize);
    RenderField(t, "color", &TextMesh::m_Color);
    RenderField(t, "anchor", &TextMesh::m_Anchor);
    RenderField(t, "alignment", &TextMesh::m_Alignment);
    RenderField(t, "richText", &TextMesh::m_RichText);
    RenderField(t, "font", &TextMesh::m_Font);
    RenderField(t, "bold", &TextMesh::m_Bold);
    RenderField(t, "lineSpacing", &TextMesh::m_LineSpacing);
    RenderField(t, "outlineWidth", &TextMesh::m_OutlineWidth);
    RenderField(t, "outlineColor", &TextMesh::m_OutlineColor);
}

float TextMesh::WorldSize() const { return m_FontSize * std::abs(transform().lossyScale().y); }

TextStyle TextMesh::Style(float pixelsPerUnit) const
{
    TextStyle style;
    style.font = m_Font;
    // The font size is a whole number of pixels, at least 1: 0.5 units at 100 pixels per unit and
    // scale 1 give 50.
    style.size = std::max(1, int(std::lround(WorldSize() * pixelsPerUnit)));
    style.color = m_Color;
    style.bold = m_Bold;
    style.richText = m_RichText;
    // Zero or less means no outline, but a thin one is kept at 1 pixel rather than rounded away:
    // 0.003 units at 100 pixels per unit is 0.3, drawn as 1.
    style.outline = m_OutlineWidth > 0.0f ? std::max(1, int(std::lround(m_OutlineWidth * pixelsPerUnit))) : 0;
    style.outlineColor = m_OutlineColor;
    style.align = m_Alignment;
    style.verticalAlign = TextVerticalAlign::Top;
    style.lineSpacing = m_LineSpacing;
    return style;
}

Vec2 TextMesh::blockSize() const
{
    if (m_Text.empty()) return {};
    if (TextRenderer* text = Graphics::text()) {
        // Measured at the scale it is drawn at: the font size is then one the drawing opens anyway,
        // instead of a second size whose glyphs are loaded only to be measured.
        float scale = m_DrawnPixelsPerUnit;
        if (scale <= 0.0f) {
            const Camera* camera = Camera::main();
            scale = camera ? camera->pixelsPerUnit() : FALLBACK_PIXELS_PER_UNIT;
        }
        // Catches a camera scale that is zero, negative or NaN before it is divided by.
        if (!(scale > 0.0f)) scale = FALLBACK_PIXELS_PER_UNIT;
        return text->MeasureText(m_Text, Style(scale)) / scale;
    }
    // No fonts (logic tests): a rough block of average glyphs.
    size_t lines = 1 + size_t(std::count(m_Text.begin(), m_Text.end(), '\n'));
    // The longest line is counted in bytes, tags included. "Hi\nall" at font size 0.5, scale 1 and
    // line spacing 1 has 2 lines and a longest of 3, giving 0.9 x 1.2 units.
    size_t longest = 0, current = 0;
    for (char ch : m_Text) {
        if (ch == '\n') current = 0;
        else longest = std::max(longest, ++current);
    }
    float em = WorldSize();
    return {0.6f * em * float(longest), em * 1.2f * m_LineSpacing * float(lines)};
}

Vec2 TextMesh::TopLeftOffset(Vec2 size) const
{
    // Relies on Anchor listing three columns per row from the upper left: MiddleCenter is 4, so
    // column 1, row 1 and (-w/2, h/2); LowerRight is 8 and gives (-w, h). Reordering the enum
    // breaks this.
    int column = int(m_Anchor) % 3, row = int(m_Anchor) / 3;
    return {-0.5f * float(column) * size.x, 0.5f * float(row) * size.y};
}

std::optional<Rect> TextMesh::bounds() const
{
    if (m_Text.empty() || m_FontSize <= 0.0f) return std::nullopt;
    Vec2 size = blockSize();
    Vec2 topLeft = transform().position() + TopLeftOffset(size);
    // The Rect starts at its lowest corner, y up, so the height comes off the top.
    return Rect(topLeft.x, topLeft.y - size.y, size.x, size.y);
}

void TextMesh::Draw(const RenderView& view)
{
    if (m_Text.empty() || !view.canvas || !view.text || m_Color.a <= 0.0f) return;
    m_DrawnPixelsPerUnit = view.pixelsPerUnit;
    TextStyle style = Style(view.pixelsPerUnit);
    Vec2 pixels = view.text->MeasureText(m_Text, style);
    // The same offset rule serves world units and pixels, as it depends on nothing but the anchor
    // and the size passed.
    Vec2 offset = TopLeftOffset(pixels);
    Vec2 anchor = view.ToScreen(transform().position());
    // Offsets were worked out with y up; the output's y runs down.
    Rect box{anchor.x + offset.x, anchor.y - offset.y, pixels.x, pixels.y};
    view.text->Draw(m_Text, box, style);
}

} // namespace eng
