#pragma once

#include <utility>

#include "platform/tween/TweenManager.h"

namespace eng {

// The game's tween manager, reached statically. The engine calls Update once per frame; objects
// call KillTarget with themselves when they are destroyed so that no tween writes into them later.
//
//   Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.3f)
//       .SetEase(Ease::OutBack).SetDelay(0.25f).OnComplete([] { ... });
class Tweens {
public:
    static TweenManager& Manager();

    template <class Getter, class Setter, class Value>
    static Tween To(Getter&& getter, Setter&& setter, const Value& endValue, float duration)
    {
        return Manager().To(std::forward<Getter>(getter), std::forward<Setter>(setter), endValue, duration);
    }
    template <class Getter, class Setter, class Value>
    static Tween Punch(Getter&& getter, Setter&& setter, const Value& punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f)
    {
        return Manager().Punch(std::forward<Getter>(getter), std::forward<Setter>(setter), punch, duration, vibrato,
                               elasticity);
    }
    static Sequence CreateSequence() { return Manager().CreateSequence(); }

    static void Update(float scaledDelta, float unscaledDelta) { Manager().Update(scaledDelta, unscaledDelta); }
    static int KillTarget(const void* target, bool complete = false) { return Manager().KillTarget(target, complete); }
    static int CompleteTarget(const void* target) { return Manager().CompleteTarget(target); }
    static bool IsTweening(const void* target, bool onlyPlaying = false)
    {
        return Manager().IsTweening(target, onlyPlaying);
    }
    static int KillAll(bool complete = false) { return Manager().KillAll(complete); }
    static int ActiveCount() { return Manager().ActiveCount(); }
    static void SetDefaultEase(Ease ease) { Manager().SetDefaultEase(ease); }
    static Ease DefaultEase() { return Manager().DefaultEase(); }
};

} // namespace eng
