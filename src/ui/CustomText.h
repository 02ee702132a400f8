#pragma once

#include <string>

#include "platform/core/Reflection.h"
#include "platform/math/Color.h"

namespace eng {
class TextMesh;
}

// World-space text drawn three times (main, sub and shadow copies) for an outlined, shadowed
// look; the UI flavour is CustomTextUI. Text and size changes go to all three copies.
//
// Size(size) sets the font size (world units) of the three and, at once, lifts the main copy to
// local y = +size/100 and drops the shadow copy to local y = -size/100.
//
// Template fields: "mainTxt", "subTxt", "shadowTxt" (text meshes), "shadowRect", "mainRect"
// (the objects of the shadow and main copies, moved by Size).
class CustomText : public eng::Component {
    INKFROG_COMPONENT(CustomText, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<CustomText>& t);

    eng::Ref<eng::TextMesh> mainTxt;
    eng::Ref<eng::TextMesh> subTxt;
    eng::Ref<eng::TextMesh> shadowTxt;
    eng::Ref<eng::GameObject> shadowRect;
    eng::Ref<eng::GameObject> mainRect;

    // The main text's font size (0 without one).
    float GetSize() const;
    void Text(const std::string& content);
    // As above, then the main and shadow colours (the sub text keeps its own).
    void Text(const std::string& content, eng::Color colorMain, eng::Color colorShadow);
    // Colours from "#RRGGBB" texts; a malformed one is logged and leaves that colour as it was.
    void Color(const std::string& mainHexColor, const std::string& shadowHexColor);
    void Size(float size);
};
