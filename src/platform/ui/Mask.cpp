/*
 * Registers the clipping component and binds its single template switch.
 */
#include "platform/ui/Mask.h"

#include "platform/ui/UIFields.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(Mask)

void Mask::Reflect(TypeBuilder<Mask>& t) { UIField(t, "m_ShowMaskGraphic", &Mask::m_ShowMaskGraphic); }

} // namespace eng::ui
