/*
 * Binds template keys to the public fields that GetLayoutSizes and LayoutChildren read directly
 * whenever they run, so a value changed from code counts at the next layout without a further
 * call.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/ui/UIFields.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(LayoutElement)

void LayoutElement::Reflect(TypeBuilder<LayoutElement>& t)
{
    UIField(t, "m_IgnoreLayout", &LayoutElement::ignoreLayout);
    UIField(t, "m_MinWidth", &LayoutElement::minWidth);
    UIField(t, "m_MinHeight", &LayoutElement::minHeight);
    UIField(t, "m_PreferredWidth", &LayoutElement::preferredWidth);
    UIField(t, "m_PreferredHeight", &LayoutElement::preferredHeight);
    UIField(t, "m_FlexibleWidth", &LayoutElement::flexibleWidth);
    UIField(t, "m_FlexibleHeight", &LayoutElement::flexibleHeight);
}

} // namespace eng::ui
