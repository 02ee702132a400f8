#pragma once

#include "platform/ui/Graphic.h"

// An invisible tap area: a UI graphic that draws nothing but still catches touches in its box,
// for buttons without art and areas that must swallow taps.
class Touchable : public eng::ui::Graphic {
    INKFROG_COMPONENT(Touchable, eng::ui::Graphic)
public:
    void DrawUI(const eng::ui::UIDrawContext&, const eng::ui::UIPlacement&) override {}
    void HashDrawState(eng::ui::DrawStateHash&) const override {} // it draws nothing
};
