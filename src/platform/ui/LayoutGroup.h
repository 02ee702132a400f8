#pragma once

#include "platform/core/Reflection.h"
#include "platform/math/Rect.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/UIFields.h"

namespace eng::ui {

// Arranges the children of its object (active ones with a RectTransform, not ignoring layout)
// inside its box less the padding. The canvas lays every group out once a frame, after the
// frame's updates, parents before children; Canvas::ForceUpdateCanvases does it at once.
//
// Template fields: "m_Padding" ([left, right, top, bottom]), "m_ChildAlignment".
class LayoutGroup : public Component {
    INKFROG_COMPONENT(LayoutGroup, Component)
public:
    static void Reflect(TypeBuilder<LayoutGroup>& t);

    RectOffset padding() const { return m_Padding; }
    void SetPadding(RectOffset p) { m_Padding = p; }
    Alignment childAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(Alignment a) { m_ChildAlignment = a; }

    // The room the children need along an axis, padding included.
    virtual LayoutSizes CalculateSizes(int axis) const = 0;
    // Sizes and places the children inside `box` (the object's own box).
    virtual void SetLayout(const Rect& box) = 0;

protected:
    RectOffset m_Padding;
    Alignment m_ChildAlignment = Alignment::UpperLeft;
};

} // namespace eng::ui
