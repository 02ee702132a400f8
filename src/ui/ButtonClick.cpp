/*
 * Gives a button its click feel: Start hooks OnClick to the button next to it, OnClick starts a
 * short punch on the scale and plays the sound, and OnDestroy takes the listener off again.
 */
#include "ui/ButtonClick.h"

#include "frame/Sounds.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIFields.h"

INKFROG_REGISTER_COMPONENT(ButtonClick)

void ButtonClick::Reflect(eng::TypeBuilder<ButtonClick>& t)
{
    eng::UIField(t, "m_VolumeScale", &ButtonClick::m_VolumeScale);
    t.Method("OnClick", &ButtonClick::OnClick);
}

void ButtonClick::Start()
{
    auto* button = gameObject().GetComponent<eng::ui::Button>();
    // Without a Button nothing is hooked up, and m_Listener stays 0, which OnDestroy reads as
    // nothing to remove.
    if (!button) return;
    m_Button = button;
    button->SetPressScale(1.0f);
    eng::Ref<ButtonClick> self = this;
    m_Listener = button->onClick().AddListener([self] {
        if (ButtonClick* c = self.Get()) c->OnClick();
    });
}

void ButtonClick::OnDestroy()
{
    if (eng::ui::Button* button = m_Button.Get(); button && m_Listener != 0) button->onClick().RemoveListener(m_Listener);
    m_Listener = 0;
}

void ButtonClick::OnClick()
{
    eng::GameObject* go = &gameObject();
    // Scale tweens of the UI are keyed by the object (pop-up animations) or by its transform.
    const bool moving = eng::Tweens::IsTweening(go, true) || eng::Tweens::IsTweening(&transform(), true);
    if (!moving) {
        eng::Ref<eng::GameObject> ref = go;
        const eng::Vec2 scale = transform().localScale();
        // The punch is a share of the current scale: a button at scale 2 gets -0.3 and dips to
        // 1.7. Keying it to the transform is what lets the test above notice it at the next click.
        eng::Tweens::Punch(
            [ref] {
                eng::GameObject* o = ref.Get();
                return o ? o->transform().localScale() : eng::Vec2{};
            },
            [ref](eng::Vec2 s) {
                if (eng::GameObject* o = ref.Get()) o->transform().SetLocalScale(s);
            },
            scale * PUNCH_SHARE, PUNCH_SECONDS, 1, 1.0f)
            .SetTarget(&transform());
    }
    Sounds::PlayButtonClick();
}
