#pragma once

#include "platform/core/Reflection.h"

namespace eng::ui {
class Button;
}

// The feel of every button: a click dips the button to 85 % of its size and springs it back
// over 0.2 s, and plays the click sound on the UI channel. A click that comes while the button is
// still moving plays the sound but does not start a second dip, so fast taps never leave the
// button at a shrunken size.
//
// The dip replaces the toolkit's own press shrink on that button (the two would fight over the
// scale and leave it small), so the button's press scale is set to 1 when this starts.
//
// Put it next to the button in a layout:
//
//   { "type": "Button", "m_OnClick": [ ... ] }, { "type": "ButtonClick" }
//
// The click sound is the sound registry's BtnClicked (silence when the scene has no registry).
//
// Template fields: "m_VolumeScale" (kept for layouts; the click plays at the channel's volume).
class ButtonClick : public eng::Component {
    INKFROG_COMPONENT(ButtonClick, eng::Component)
public:
    static constexpr float PUNCH_SHARE = -0.15f;
    static constexpr float PUNCH_SECONDS = 0.2f;

    static void Reflect(eng::TypeBuilder<ButtonClick>& t);

    float m_VolumeScale = 1.0f;

    // What a click does (the button's click calls it).
    void OnClick();

    void Start() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::ui::Button> m_Button;
    int m_Listener = 0;
};
