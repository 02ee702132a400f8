/*
 * Shows and hides buttons through their local scale. PopIn grows an object from zero with ScaleTo,
 * and Hide cancels the tweens keyed to it before switching it off.
 */
#include "modes/PrizeButtons.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"

namespace PrizeButtons {

eng::GameObject* ObjectOf(const eng::Ref<eng::ui::Button>& button) { return button ? &button->gameObject() : nullptr; }

eng::Tween ScaleTo(eng::GameObject* object, float scale, float duration, eng::Ease ease)
{
    // The lambdas run on later frames, so they test a Ref on each call instead of trusting the raw
    // pointer.
    eng::Ref<eng::GameObject> ref = object;
    return eng::Tweens::To([ref] { return ref ? ref->transform().localScale() : eng::Vec2{}; },
                           [ref](eng::Vec2 s) {
                               if (eng::GameObject* o = ref.Get()) o->transform().SetLocalScale(s);
                           },
                           eng::Vec2{scale, scale}, duration)
        .SetEase(ease)
        .SetTarget(object);
}

void PopIn(eng::GameObject* object)
{
    if (!object) return;
    object->SetActive(true);
    object->transform().SetLocalScale({0.0f, 0.0f});
    ScaleTo(object, 1.0f, POP_SECONDS, eng::Ease::OutBack);
}

void Hide(eng::GameObject* object)
{
    if (!object) return;
    // Killed first, or a pop still running could overwrite the zero scale set below.
    eng::Tweens::KillTarget(object);
    object->transform().SetLocalScale({0.0f, 0.0f});
    object->SetActive(false);
}

} // namespace PrizeButtons
