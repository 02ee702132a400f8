#pragma once

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
} // namespace ui
} // namespace eng

// The small animations the prize machines give their buttons: a pop from nothing with a little
// overshoot, a scale to any size, and an instant hide. Each tween is keyed to its object.
namespace PrizeButtons {

inline constexpr float POP_SECONDS = 0.2f;

eng::GameObject* ObjectOf(const eng::Ref<eng::ui::Button>& button);
eng::Tween ScaleTo(eng::GameObject* object, float scale, float duration, eng::Ease ease);
void PopIn(eng::GameObject* object);
void Hide(eng::GameObject* object);

} // namespace PrizeButtons
