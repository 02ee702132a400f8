#pragma once

#include "platform/core/Reflection.h"

namespace eng::ui {

// Clips everything below its object to the object's box (scroll views, rounded windows): what
// lies outside is neither drawn nor touchable. The box is taken upright (a turned mask clips to
// its bounding box). The object's own graphic is drawn unless showMaskGraphic is off; it still
// catches touches either way, so a scroll view's empty area can be dragged.
//
// Template fields: "m_ShowMaskGraphic".
class Mask : public Component {
    INKFROG_COMPONENT(Mask, Component)
public:
    static void Reflect(TypeBuilder<Mask>& t);

    bool showMaskGraphic() const { return m_ShowMaskGraphic; }
    void SetShowMaskGraphic(bool on) { m_ShowMaskGraphic = on; }

private:
    bool m_ShowMaskGraphic = true;
};

} // namespace eng::ui
