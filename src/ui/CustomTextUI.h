#pragma once

#include <string>

#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

namespace eng::ui {
class RectTransform;
class Text;
} // namespace eng::ui

// A UI label drawn three times (main, sub and shadow copies stacked in the layout) for an
// outlined, shadowed look. Changing the text or the size goes to all three at once, so the
// copies never disagree.
//
// Size(size) also spreads the copies apart by a tenth of the size: the main rectangle's top and
// bottom offsets (offsetMax.y, offsetMin.y) become -size/10 and the shadow's +size/10, the shadow
// taking the main rectangle's left and right offsets so the two stay in line.
//
// Template fields: "mainTxt", "subTxt", "shadowTxt", "shadowRect", "mainRect".
class CustomTextUI : public eng::Component {
    INKFROG_COMPONENT(CustomTextUI, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<CustomTextUI>& t);

    eng::Ref<eng::ui::Text> mainTxt;
    eng::Ref<eng::ui::Text> subTxt;
    eng::Ref<eng::ui::Text> shadowTxt;
    eng::Ref<eng::ui::RectTransform> shadowRect;
    eng::Ref<eng::ui::RectTransform> mainRect;

    // The main text's font size (0 without one).
    int GetSize() const;
    void Text(const std::string& content);
    // As above, then the main and shadow colours (the sub text keeps its own).
    void Text(const std::string& content, eng::Color colorMain, eng::Color colorShadow);
    // Colours from "#RRGGBB" texts; a malformed one is logged and leaves that colour as it was.
    void Color(const std::string& mainHexColor, const std::string& shadowHexColor);
    void Size(int size);
};
