#pragma once

#include "platform/ui/LayoutGroup.h"

namespace eng::ui {

// Children in a row (horizontal) or a column (vertical), in sibling order, left to right or top
// to bottom. With childControlWidth/Height the group sizes its children from what they ask
// (minimum, preferred, then the room left shared by flexibility); otherwise they keep their
// own size. childForceExpand makes every child take an equal share of room left over.
//
// Template fields (besides the LayoutGroup ones): "m_Spacing", "m_ChildControlWidth",
// "m_ChildControlHeight", "m_ChildForceExpandWidth", "m_ChildForceExpandHeight", "m_ReverseArrangement".
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    INKFROG_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    static void Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

    float spacing() const { return m_Spacing; }
    void SetSpacing(float s) { m_Spacing = s; }
    void SetChildControl(bool width, bool height)
    {
        m_ChildControlWidth = width;
        m_ChildControlHeight = height;
    }
    void SetChildForceExpand(bool width, bool height)
    {
        m_ChildForceExpandWidth = width;
        m_ChildForceExpandHeight = height;
    }
    void SetReverseArrangement(bool on) { m_ReverseArrangement = on; }

    LayoutSizes CalculateSizes(int axis) const override;
    void SetLayout(const Rect& box) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_Vertical(vertical) {}

private:
    bool Controls(int axis) const { return axis == 0 ? m_ChildControlWidth : m_ChildControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight; }
    // The size a child is measured at along an axis: what it asks when controlled, else its own.
    LayoutSizes ChildSizes(RectTransform& child, int axis) const;

    bool m_Vertical;
    float m_Spacing = 0.0f;
    bool m_ChildControlWidth = false;
    bool m_ChildControlHeight = false;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_ReverseArrangement = false;
};

} // namespace eng::ui
