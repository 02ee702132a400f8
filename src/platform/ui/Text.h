#pragma once

#include <string>

#include "platform/gfx/Text.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Graphic.h"

namespace eng::ui {

// A label in its element's box, in the game's font (Comfortaa, found through fontconfig) unless
// another family is named. The font size is in canvas units, so labels keep their proportions
// on every window. Rich-text tags (<color=#hex>, <b>, <size>) are understood unless richText is
// off. With bestFit the text shrinks (down to minSize) until it fits the box. An outline or a
// drop shadow makes labels readable over busy art. The element's scale grows the drawn label
// without laying it out again (a punch on a score stays smooth).
//
// Template fields (besides the Graphic ones): "m_Text", "m_FontSize", "m_Alignment"
// ("UpperLeft" ... "LowerRight"), "m_RichText", "m_BestFit", "m_MinSize", "m_MaxSize" (the
// largest best-fit size; the font size when 0), "m_Font", "m_Bold", "m_LineSpacing",
// "m_OutlineWidth", "m_OutlineColor", "m_ShadowOffset", "m_ShadowColor".
// Raycasts are off by default: labels on buttons let the touch reach the button's picture.
class Text : public Graphic {
    INKFROG_COMPONENT(Text, Graphic)
public:
    using Anchor = Alignment;

    Text() { SetRaycastTarget(false); }
    static void Reflect(TypeBuilder<Text>& t);

    const std::string& text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    int fontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    Anchor alignment() const { return m_Alignment; }
    void SetAlignment(Anchor a) { m_Alignment = a; }
    bool richText() const { return m_RichText; }
    void SetRichText(bool on) { m_RichText = on; }
    bool bestFit() const { return m_BestFit; }
    void SetBestFit(bool on, int minSize = 10, int maxSize = 0)
    {
        m_BestFit = on;
        m_MinSize = minSize;
        m_MaxSize = maxSize;
    }
    const std::string& font() const { return m_Font; }
    void SetFont(std::string family) { m_Font = std::move(family); }
    bool bold() const { return m_Bold; }
    void SetBold(bool on) { m_Bold = on; }
    void SetLineSpacing(float s) { m_LineSpacing = s; }
    void SetOutline(float width, Color color)
    {
        m_OutlineWidth = width;
        m_OutlineColor = color;
    }
    void SetShadow(Vec2 offset, Color color)
    {
        m_ShadowOffset = offset;
        m_ShadowColor = color;
    }

    // Size the text needs without wrapping, in canvas units (measured with the installed text
    // renderer, estimated without one).
    Vec2 preferredSize() const;

    // The style it is drawn with at a scale factor (pixels per canvas unit).
    TextStyle Style(float scaleFactor) const;

    void DrawUI(const UIDrawContext& context, const UIPlacement& placement) override;
    void HashDrawState(DrawStateHash& hash) const override;

private:
    std::string m_Text;
    int m_FontSize = 48;
    Anchor m_Alignment = Anchor::MiddleCenter;
    bool m_RichText = true;
    bool m_BestFit = false;
    int m_MinSize = 10;
    int m_MaxSize = 0;
    std::string m_Font;
    bool m_Bold = false;
    float m_LineSpacing = 1.0f;
    float m_OutlineWidth = 0.0f;
    Color m_OutlineColor = Color::Black();
    Vec2 m_ShadowOffset{2.0f, -2.0f};
    Color m_ShadowColor = Color::Clear();
};

} // namespace eng::ui
