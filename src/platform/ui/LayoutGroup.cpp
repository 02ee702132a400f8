/*
 * Binds the padding and child alignment that derived groups share to their template keys.
 */
#include "platform/ui/LayoutGroup.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(LayoutGroup)

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& t)
{
    UIField(t, "m_Padding", &LayoutGroup::m_Padding);
    UIField(t, "m_ChildAlignment", &LayoutGroup::m_ChildAlignment);
}

} // namespace eng::ui
