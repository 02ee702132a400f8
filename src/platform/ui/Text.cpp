/*
 * Draws a string inside its element's box and measures the room it needs. Style turns the fields,
 * kept in canvas units, into whole-pixel values for one scale factor. Both preferredSize and
 * DrawUI start from that conversion, while HashDrawState feeds the raw fields into the hash.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Graphics.h"
#include "platform/ui/UIFields.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(Text)

void Text::Reflect(TypeBuilder<Text>& t)
{
    UIField(t, "m_Text", &Text::m_Text);
    UIField(t, "m_FontSize", &Text::m_FontSize);
    UIField(t, "m_Alignment", &Text::m_Alignment);
    UIField(t, "m_RichText", &Text::m_RichText);
    UIField(t, "m_BestFit", &Text::m_BestFit);
    UIField(t, "m_MinSize", &Text::m_MinSize);
    UIField(t, "m_MaxSize", &Text::m_MaxSize);
    UIField(t, "m_Font", &Text::m_Font);
    UIField(t, "m_Bold", &Text::m_Bold);
    UIField(t, "m_LineSpacing", &Text::m_LineSpacing);
    UIField(t, "m_OutlineWidth", &Text::m_OutlineWidth);
    UIField(t, "m_OutlineColor", &Text::m_OutlineColor);
    UIField(t, "m_ShadowOffset", &Text::m_ShadowOffset);
    UIField(t, "m_ShadowColor", &Text::m_ShadowColor);
    t.Method("SetText", &Text::SetText);
}

TextStyle Text::Style(float scaleFactor) const
{
    TextStyle s;
    s.font = m_Font;
    int size = m_BestFit && m_MaxSize > 0 ? m_MaxSize : m_FontSize;
    s.size = std::max(1, int(std::lround(float(size) * scaleFactor)));
    s.bold = m_Bold;
    s.richText = m_RichText;
    // A positive width keeps at least one pixel: 0.3 at factor 1 rounds to 0 and is raised to 1.
    // Zero or less means no outline.
    s.outline = m_OutlineWidth > 0.0f ? std::max(1, int(std::lround(m_OutlineWidth * scaleFactor))) : 0;
    s.outlineColor = m_OutlineColor;
    // The alignment's number is read as a cell of a 3 by 3 grid, remainder for the column and
    // quotient for the row: 5 gives column 2 and row 1, so Right and Middle. Reordering the
    // enumeration would break this.
    int a = int(m_Alignment);
    s.align = a % 3 == 0 ? TextAlign::Left : a % 3 == 1 ? TextAlign::Center : TextAlign::Right;
    s.verticalAlign = a / 3 == 0 ? TextVerticalAlign::Top : a / 3 == 1 ? TextVerticalAlign::Middle : TextVerticalAlign::Bottom;
    s.lineSpacing = m_LineSpacing;
    s.bestFit = m_BestFit;
    s.bestFitMinSize = std::max(1, int(std::lround(float(m_MinSize) * scaleFactor)));
    return s;
}

Vec2 Text::preferredSize() const
{
    Canvas* c = canvas();
    float scale = c ? c->scaleFactor() : Canvas::DefaultScaleFactor();
    if (TextRenderer* tr = Graphics::text()) {
        TextStyle s = Style(scale);
        // There is no box to shrink into here, so the size chosen by Style is measured as it is.
        // Dividing by the scale turns pixels back into canvas units.
        s.bestFit = false;
        return tr->MeasureText(m_Text, s) / scale;
    }
    // No renderer (logic tests): a rough guess from the characters, tags left out.
    int lines = 1, longest = 0, current = 0;
    bool inTag = false;
    // With rich text on, "<b>Hi</b>" counts 2 characters on 1 line, so size 48 gives about 52.8 by
    // 57.6. A '<' that is never closed hides the rest of the string, line breaks included.
    for (char ch : m_Text) {
        if (m_RichText && ch == '<') inTag = true;
        if (!inTag) {
            if (ch == '\n') {
                ++lines;
                current = 0;
            } else if ((ch & 0xC0) != 0x80) {
                // UTF-8 continuation bytes are skipped, so an accented letter of two bytes counts
                // once.
                longest = std::max(longest, ++current);
            }
        }
        // Cleared only after the counting above, so a tag's own closing bracket is not counted.
        if (ch == '>') inTag = false;
    }
    return {0.55f * float(m_FontSize) * float(longest), 1.2f * float(m_FontSize) * m_LineSpacing * float(lines)};
}

void Text::HashDrawState(DrawStateHash& hash) const
{
    // Covers every field this class declares. A new field that alters the drawing has to be added,
    // or changing it would leave the hash the same.
    hash.Add(m_Text).Add(m_FontSize).Add(int(m_Alignment)).Add(m_RichText).Add(m_BestFit).Add(m_MinSize).Add(m_MaxSize);
    hash.Add(m_Font).Add(m_Bold).Add(m_LineSpacing).Add(m_OutlineWidth).Add(m_OutlineColor).Add(m_ShadowOffset).Add(m_ShadowColor);
}

void Text::DrawUI(const UIDrawContext& ctx, const UIPlacement& pl)
{
    Color col = DrawColor(ctx.alpha);
    if (m_Text.empty() || col.a <= 0.0f || !ctx.text) return;
    const UIMatrix full = ctx.canvasToScreen * pl.toCanvas;
    // The element's own scale is applied when drawing, so a pulsing label keeps its layout.
    const float scale = ctx.scaleFactor > 0.0f ? full.ScaleLengths().y / ctx.scaleFactor : 1.0f;
    if (scale <= 0.0f) return;
    const Vec2 centre = full.Apply(pl.rect.Center());
    // The size uses the canvas factor alone, while the centre goes through the full map. With a
    // full y length of 3 and a factor of 2, the remaining 1.5 is handed to Draw as its scale.
    const Vec2 size = pl.rect.Size() * ctx.scaleFactor;
    const Rect box(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y);

    TextStyle style = Style(ctx.scaleFactor);
    if (m_ShadowColor.a > 0.0f) {
        TextStyle shadow = style;
        shadow.color = m_ShadowColor.WithAlpha(m_ShadowColor.a * col.a);
        shadow.outlineColor.a *= col.a;
        // The offset grows with the label, and its y changes sign: the default (2, -2) at factor 2
        // and scale 1.5 becomes (6, 6). The shadow is drawn first so that the label covers it.
        Vec2 off{m_ShadowOffset.x * ctx.scaleFactor * scale, -m_ShadowOffset.y * ctx.scaleFactor * scale};
        ctx.text->Draw(m_Text, Rect(box.x + off.x, box.y + off.y, box.w, box.h), shadow, scale);
    }
    style.color = col;
    style.outlineColor.a *= col.a;
    ctx.text->Draw(m_Text, box, style, scale);
}

} // namespace eng::ui
