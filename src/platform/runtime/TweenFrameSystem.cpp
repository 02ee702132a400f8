/*
 * Hands both the scaled and unscaled frame time to the tween update.
 */
#include "platform/runtime/TweenFrameSystem.h"

#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace eng {

void TweenFrameSystem::AfterLateUpdate() { Tweens::Update(Time::deltaTime, Time::unscaledDeltaTime); }

} // namespace eng
