#pragma once

#include "platform/core/Reflection.h"

namespace eng::ui {

// Sizes its own element to what its content asks (a scroll view's content growing with its
// tiles, a label's bubble following the text): the minimum or the preferred size, per axis.
// Applied in the canvas's layout pass, before the layout groups place children.
//
// Template fields: "m_HorizontalFit", "m_VerticalFit" ("Unconstrained", "MinSize", "PreferredSize").
class ContentSizeFitter : public Component {
    INKFROG_COMPONENT(ContentSizeFitter, Component)
public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };

    static void Reflect(TypeBuilder<ContentSizeFitter>& t);

    Fit horizontalFit() const { return m_HorizontalFit; }
    Fit verticalFit() const { return m_VerticalFit; }
    void SetFits(Fit horizontal, Fit vertical)
    {
        m_HorizontalFit = horizontal;
        m_VerticalFit = vertical;
    }

    // Resizes the element now.
    void Apply();

private:
    Fit m_HorizontalFit = Fit::Unconstrained;
    Fit m_VerticalFit = Fit::Unconstrained;
};

} // namespace eng::ui

namespace eng {
template <>
struct FieldCodec<ui::ContentSizeFitter::Fit> {
    static void Read(ui::ContentSizeFitter::Fit& v, const Json& j, LoadContext& c);
};
} // namespace eng
