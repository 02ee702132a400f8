#pragma once

#include <functional>

#include "platform/core/Routine.h"
#include "platform/math/Vec.h"

namespace eng {
class Component;
class GameObject;
namespace ui {
class CanvasGroup;
class Image;
} // namespace ui
} // namespace eng

// Ready-made UI animations for pop-ups and panels (scale and fade), and three small looping
// routines. Every pop-up animation raises GameStatics::IsAnimating while it runs so that pop-up
// buttons wait; the flag is shared, and the first animation to end clears it. `speed` divides
// every duration. They run on the game's scaled time. `Root` (the calling behaviour) is accepted
// for symmetry with the callers and not used.
class AnimationHelper {
public:
    using Callback = std::function<void()>;

    // Pop-ups are shown a little smaller on tablets and on tall phones so that they keep their margins.
    static constexpr float TABLET_FIT = 0.875133f;
    static constexpr float TALL_FIT = 0.85f;
    static constexpr float BACKGROUND_ALPHA = 0.8f;

    // The screen-fit factor of pop-ups; -1 until first needed, then fixed for the run.
    static inline float multiply = -1.0f;
    static float FitFactor();
    static void ResetFitFactorForTests() { multiply = -1.0f; }

    static void AnimatePopupShowScaleFull(eng::Component* Root, eng::ui::Image* background, eng::GameObject* Popup,
                                          eng::ui::CanvasGroup* PopupCanvas, float speed = 1.0f,
                                          Callback completeCallback = {});
    static void AnimatePopupShowScaleHalf(eng::Component* Root, eng::ui::Image* background, eng::GameObject* Popup,
                                          eng::ui::CanvasGroup* PopupCanvas, float speed = 1.0f,
                                          Callback completeCallback = {}, bool isFitMultiscreen = false);
    static void AnimatePopupCloseScaleFull(eng::Component* Root, eng::ui::Image* background, eng::GameObject* Popup,
                                           eng::ui::CanvasGroup* PopupCanvas, float speed = 1.0f,
                                           Callback completeCallback = {});
    static void AnimatePopupCloseScaleHalf(eng::Component* Root, eng::ui::Image* background, eng::GameObject* Popup,
                                           eng::ui::CanvasGroup* PopupCanvas, float speed = 1.0f,
                                           Callback completeCallback = {}, bool isFitMultiScreen = false);
    static void AnimatePopupShowFade(eng::Component* Root, eng::GameObject* Popup, eng::ui::CanvasGroup* PopupCanvas,
                                     float speed = 1.0f, Callback completeCallback = {});
    static void AnimatePopupCloseFade(eng::Component* Root, eng::GameObject* Popup, eng::ui::CanvasGroup* PopupCanvas,
                                      float speed = 1.0f, Callback completeCallback = {});

    static void ScaleHalfShow(eng::GameObject* go, eng::ui::CanvasGroup* goCanvasGroup, eng::Vec2 originScale,
                              float speed = 1.0f, Callback completeCallback = {});
    static void ScaleHalfClose(eng::GameObject* go, eng::ui::CanvasGroup* goCanvasGroup, eng::Vec2 originScale,
                               float speed = 1.0f, Callback completeCallback = {});
    static void ScaleFullShow(eng::GameObject* go, eng::ui::CanvasGroup* goCanvasGroup, eng::Vec2 originScale,
                              float speed = 1.0f, Callback completeCallback = {});
    static void ScaleFullClose(eng::GameObject* go, eng::ui::CanvasGroup* goCanvasGroup, eng::Vec2 originScale,
                               float speed = 1.0f, Callback completeCallback = {});

    // A panel sliding vertically in (from anchored y `from` to `to`) and out.
    static void AnimateGameCenterShow(eng::Component* Root, eng::ui::Image* background, eng::GameObject* Popup,
                                      eng::ui::CanvasGroup* PopupCanvas, float from, float to, float speed = 1.0f,
                                      Callback completeCallback = {});
    static void AnimateGameCenterClose(eng::Component* Root, eng::ui::Image* background, eng::GameObject* Popup,
                                       eng::ui::CanvasGroup* PopupCanvas, float to, float speed = 1.0f,
                                       Callback completeCallback = {});

    // Routines to run on a host object. BlinkUI toggles the image between opaque and transparent
    // white every `distance` seconds for `duration` seconds, then leaves it opaque.
    static eng::Routine BlinkUI(eng::ui::Image* image, float distance, float duration, Callback callback = {});
    // Jumps the scale between `from` and `to` every half loop, forever.
    static eng::Routine ScaleInstantLoopPingPong(eng::GameObject* go, eng::Vec2 from, eng::Vec2 to, float durationEachLoop);
    // `jumps` tweened pulses from `from` to `to` and back, then `callbackDone`.
    static eng::Routine ScalePingPong(eng::GameObject* go, eng::Vec2 from, eng::Vec2 to, int jumps, float durationEachLoop,
                                      Callback callbackDone = {});
};
