#pragma once

#include "platform/core/Reflection.h"

namespace eng::ui {

// Sizes a layout group should give this element, overriding what its content says: a value
// below 0 leaves that one alone. Flexible sizes share out the room left over in proportion;
// with ignoreLayout the groups above leave the element where it is.
//
// Template fields: "m_IgnoreLayout", "m_MinWidth", "m_MinHeight", "m_PreferredWidth",
// "m_PreferredHeight", "m_FlexibleWidth", "m_FlexibleHeight".
class LayoutElement : public Component {
    INKFROG_COMPONENT(LayoutElement, Component)
public:
    static void Reflect(TypeBuilder<LayoutElement>& t);

    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

} // namespace eng::ui
