/*
 * Plays pop-up and panel animations by chaining small tweens: a show sets its start values first,
 * then scale, alpha or slide tweens run, and the clean-up hangs on a tween's completion. The
 * pop-up and sliding functions raise the shared GameStatics::IsAnimating at the start and lower it
 * in that completion, while the plain panel functions leave it alone. Completions capture refs and
 * look the objects up again when they run. The blink and pulse routines at the end work by frame
 * steps and timed waits instead.
 */
#include "ui/AnimationHelper.h"

#include "frame/FitReso.h"
#include "frame/GameStatics.h"
#include "frame/Sounds.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/QorTween.h"

using eng::Vec2;

namespace {

// A speed of zero or less would stretch the animation forever; it plays at normal speed instead.
float Speed(float speed) { return speed > 0.0f ? speed : 1.0f; }

// Every tween reaches its target through a reference: an object destroyed mid-animation is simply
// no longer written, while the timing (and the callbacks that clear the shared flag) go on. So
// the pop-up tweens are deliberately not keyed to their objects (the engine kills keyed tweens of
// a destroyed object, and a killed chain would leave the flag set and every pop-up button dead);
// only the looping panel pulses are keyed, so that a new pulse can cancel the old one.
eng::Tween ScaleTo(eng::GameObject* go, Vec2 to, float duration, bool keyed = false)
{
    eng::Ref<eng::GameObject> ref = go;
    eng::Tween tween = eng::Tweens::To(
               [ref] {
                   eng::GameObject* g = ref.Get();
                   return g ? g->transform().localScale() : Vec2{};
               },
               [ref](Vec2 s) {
                   if (eng::GameObject* g = ref.Get()) g->transform().SetLocalScale(s);
               },
               to, duration)
        .SetEase(eng::Ease::Linear);
    // The key is what lets KillTarget find a pulse later. A null object cannot serve as a key, so
    // its tween is left unkeyed.
    if (keyed && go) tween.SetTarget(go);
    return tween;
}

eng::Tween AlphaTo(eng::ui::CanvasGroup* group, float to, float duration)
{
    // A null group reads as alpha 0 and is never written, but the tween still runs its time, so a
    // close that hangs its clean-up on this fade reaches it without a canvas group.
    eng::Ref<eng::ui::CanvasGroup> ref = group;
    return eng::Tweens::To(
               [ref] {
                   eng::ui::CanvasGroup* g = ref.Get();
                   return g ? g->alpha() : 0.0f;
               },
               [ref](float a) {
                   if (eng::ui::CanvasGroup* g = ref.Get()) g->SetAlpha(a);
               },
               to, duration)
        .SetEase(eng::Ease::Linear);
}

eng::Tween ImageAlphaTo(eng::ui::Image* image, float to, float duration)
{
    eng::Ref<eng::ui::Image> ref = image;
    return eng::Tweens::To(
               [ref] {
                   eng::ui::Image* i = ref.Get();
                   return i ? i->alpha() : 0.0f;
               },
               [ref](float a) {
                   if (eng::ui::Image* i = ref.Get()) i->SetAlpha(a);
               },
               to, duration)
        .SetEase(eng::Ease::Linear);
}

void SetActive(eng::GameObject* go, bool active)
{
    // Skips the call when the object's own active flag already has the wanted value, so repeated
    // shows or closes do not switch it again.
    if (go && go->activeSelf() != active) go->SetActive(active);
}
void SetActive(eng::ui::Image* image, bool active)
{
    if (image) SetActive(&image->gameObject(), active);
}
void SetScale(eng::GameObject* go, Vec2 scale)
{
    if (go) go->transform().SetLocalScale(scale);
}
void SetAlpha(eng::ui::CanvasGroup* group, float alpha)
{
    if (group) group->SetAlpha(alpha);
}
Vec2 Uniform(float s) { return {s, s}; }

// The ignore flags work once: the next pop-up sound in that direction uses the flag up and stays
// silent, and the one after plays again. The flag is used up even when there is no Sounds object,
// because it is tested first.
void PlayPopupSound(bool show)
{
    bool& skip = show ? Sounds::IgnorePopupShow : Sounds::IgnorePopupClose;
    if (skip) {
        skip = false;
        return;
    }
    Sounds* sounds = Sounds::Instance();
    if (!sounds) return;
    const SoundClip& clip = show ? sounds->Sfx_Show_Popup : sounds->Sfx_Hide_Popup;
    if (clip) eng::Audio::PlayUI(clip.clip);
}

void Run(const AnimationHelper::Callback& callback)
{
    // Callbacks are optional, and calling an empty std::function throws, so it is tested first.
    if (callback) callback();
}

} // namespace

float AnimationHelper::FitFactor()
{
    // Any negative value means not worked out yet. The tablet test comes first, so a screen that
    // meets both conditions gets 0.875133 and not 0.85.
    if (multiply < 0.0f) {
        if (FitReso::IS_IPAD) multiply = TABLET_FIT;
        else if (FitReso::IS_ASPECT_9_18_ABOVE) multiply = TALL_FIT;
        else multiply = 1.0f;
    }
    return multiply;
}

// ---- Pop-ups -------------------------------------------------------------------------------------

void AnimationHelper::AnimatePopupShowScaleFull(eng::Component*, eng::ui::Image* background, eng::GameObject* Popup,
                                                eng::ui::CanvasGroup* PopupCanvas, float speed, Callback completeCallback)
{
    // At speed 1 the background fades in for 0.125 s, then the panel waits 0.25 s and grows for 1
    // s, so the callback comes after about 1.375 s; at speed 2 it comes after about 0.69 s.
    speed = Speed(speed);
    const float fit = FitFactor();
    PlayPopupSound(true);
    GameStatics::IsAnimating = true;
    SetActive(Popup, true);
    // Scale and alpha drop to zero at once, because the panel is already active during the
    // background fade and would otherwise show at its old size.
    SetScale(Popup, Uniform(0.0f));
    SetAlpha(PopupCanvas, 0.0f);
    SetActive(background, true);
    if (background) background->SetColor(eng::Color(0.0f, 0.0f, 0.0f, 0.0f));
    eng::Ref<eng::GameObject> panel = Popup;
    eng::Ref<eng::ui::CanvasGroup> group = PopupCanvas;
    // The panel tweens start inside this completion, so the screen is dark before the panel
    // appears. Without a background the tween still runs and only its time passes.
    ImageAlphaTo(background, BACKGROUND_ALPHA, 0.125f / speed).OnComplete([=] {
        ScaleTo(panel.Get(), Uniform(fit), 1.0f / speed)
            .SetEase(eng::Ease::OutBack)
            .SetDelay(0.25f / speed)
            .OnComplete([completeCallback] {
                // The flag goes down before the callback, so a callback that starts another pop-up
                // animation raises it again and it stays raised.
                GameStatics::IsAnimating = false;
                Run(completeCallback);
            });
        // Runs beside the scale tween without a delay: the panel is fully opaque 0.3 s after the
        // background fade, while the scale is still near its start.
        AlphaTo(group.Get(), 1.0f, 0.3f / speed);
    });
}

void AnimationHelper::AnimatePopupShowScaleHalf(eng::Component*, eng::ui::Image* background, eng::GameObject* Popup,
                                                eng::ui::CanvasGroup* PopupCanvas, float speed, Callback completeCallback,
                                                bool isFitMultiscreen)
{
    speed = Speed(speed);
    // With fitting on a tall phone f is 0.85, so the panel grows from 0.6375 to 0.85; without
    // fitting it grows from 0.75 to 1.
    const float f = isFitMultiscreen ? FitFactor() : 1.0f;
    GameStatics::IsAnimating = true;
    SetActive(Popup, true);
    SetScale(Popup, Uniform(0.75f * f));
    SetAlpha(PopupCanvas, 0.0f);
    // The background appears at once with the colour it already has; this variant does not fade
    // it.
    SetActive(background, true);
    // Both start after a short breath; the scale waits a little longer.
    ScaleTo(Popup, Uniform(f), 1.0f / speed)
        .SetEase(eng::Ease::OutBack)
        .SetDelay((0.05f + 0.25f) / speed)
        .OnComplete([completeCallback] {
            Run(completeCallback);
            GameStatics::IsAnimating = false;
        });
    // The alpha ends at 0.35 s and the scale at 1.3 s (speed 1), which is why the completion hangs
    // on the scale.
    AlphaTo(PopupCanvas, 1.0f, 0.3f / speed).SetDelay(0.05f / speed);
}

void AnimationHelper::AnimatePopupCloseScaleFull(eng::Component*, eng::ui::Image* background, eng::GameObject* Popup,
                                                 eng::ui::CanvasGroup* PopupCanvas, float speed, Callback completeCallback)
{
    speed = Speed(speed);
    PlayPopupSound(false);
    GameStatics::IsAnimating = true;
    eng::Ref<eng::GameObject> panel = Popup;
    eng::Ref<eng::ui::Image> backgroundRef = background;
    ScaleTo(Popup, Uniform(0.0f), 0.3f / speed).SetEase(eng::Ease::InBack);
    // The delay makes both tweens end together: 0.175 + 0.125 = 0.3 s, the length of the shrink.
    // The panel keeps its opacity for the first part and is switched off when the fade ends.
    AlphaTo(PopupCanvas, 0.0f, 0.125f / speed).SetDelay(0.175f / speed).OnComplete([=] {
        SetActive(panel.Get(), false);
        // The background fades only once the panel is gone, and the flag stays up until then,
        // about 0.425 s in all at speed 1.
        ImageAlphaTo(backgroundRef.Get(), 0.0f, 0.125f / speed).OnComplete([=] {
            SetActive(backgroundRef.Get(), false);
            GameStatics::IsAnimating = false;
            Run(completeCallback);
        });
    });
}

void AnimationHelper::AnimatePopupCloseScaleHalf(eng::Component*, eng::ui::Image* background, eng::GameObject* Popup,
                                                 eng::ui::CanvasGroup* PopupCanvas, float speed, Callback completeCallback,
                                                 bool isFitMultiScreen)
{
    speed = Speed(speed);
    const float f = isFitMultiScreen ? FitFactor() : 1.0f;
    GameStatics::IsAnimating = true;
    eng::Ref<eng::GameObject> panel = Popup;
    eng::Ref<eng::ui::Image> backgroundRef = background;
    // Shrinks to the same 0.75 share the half show starts from, so `isFitMultiScreen` has to match
    // the value used for showing.
    ScaleTo(Popup, Uniform(0.75f * f), 0.3f / speed).SetEase(eng::Ease::InBack);
    AlphaTo(PopupCanvas, 0.0f, 0.125f / speed).SetDelay(0.175f / speed).OnComplete([=] {
        GameStatics::IsAnimating = false;
        SetActive(panel.Get(), false);
        // The background goes off together with the panel, without a fade of its own, so this
        // close takes 0.3 s and not 0.425 s.
        SetActive(backgroundRef.Get(), false);
        Run(completeCallback);
    });
}

void AnimationHelper::AnimatePopupShowFade(eng::Component*, eng::GameObject* Popup, eng::ui::CanvasGroup* PopupCanvas,
                                           float speed, Callback completeCallback)
{
    speed = Speed(speed);
    GameStatics::IsAnimating = true;
    SetActive(Popup, true);
    SetAlpha(PopupCanvas, 0.0f);
    // Only the alpha moves here, so the panel appears at whatever scale it already has; the whole
    // show takes 0.35 s at speed 1.
    AlphaTo(PopupCanvas, 1.0f, 0.3f / speed).SetDelay(0.05f / speed).OnComplete([completeCallback] {
        Run(completeCallback);
        GameStatics::IsAnimating = false;
    });
}

void AnimationHelper::AnimatePopupCloseFade(eng::Component*, eng::GameObject* Popup, eng::ui::CanvasGroup* PopupCanvas,
                                            float speed, Callback completeCallback)
{
    speed = Speed(speed);
    GameStatics::IsAnimating = true;
    eng::Ref<eng::GameObject> panel = Popup;
    // There is no background argument, so a caller that uses one has to hide it itself, for
    // instance in the callback.
    AlphaTo(PopupCanvas, 0.0f, 0.3f / speed).OnComplete([=] {
        GameStatics::IsAnimating = false;
        SetActive(panel.Get(), false);
        Run(completeCallback);
    });
}

// ---- Panels --------------------------------------------------------------------------------------

namespace {

// Shared by the half and full panel shows, which differ only in the start scale. It plays no sound
// and touches no background; the callback comes after 0.25 + 1 = 1.25 s at speed 1.
void ScaleShow(eng::GameObject* go, eng::ui::CanvasGroup* group, Vec2 startScale, Vec2 originScale, float speed,
               AnimationHelper::Callback completeCallback)
{
    speed = Speed(speed);
    SetActive(go, true);
    SetScale(go, startScale);
    SetAlpha(group, 0.0f);
    ScaleTo(go, originScale, 1.0f / speed)
        .SetEase(eng::Ease::OutBack)
        .SetDelay(0.25f / speed)
        .OnComplete([completeCallback] { Run(completeCallback); });
    AlphaTo(group, 1.0f, 0.3f / speed);
}

// The object is switched off when the fade ends, at the same 0.3 s as the shrink. It is left at
// `endScale`, so the next show has to set the scale again, as ScaleShow does.
void ScaleClose(eng::GameObject* go, eng::ui::CanvasGroup* group, Vec2 endScale, float speed,
                AnimationHelper::Callback completeCallback)
{
    speed = Speed(speed);
    eng::Ref<eng::GameObject> ref = go;
    ScaleTo(go, endScale, 0.3f / speed).SetEase(eng::Ease::InBack);
    AlphaTo(group, 0.0f, 0.125f / speed).SetDelay(0.175f / speed).OnComplete([=] {
        SetActive(ref.Get(), false);
        Run(completeCallback);
    });
}

} // namespace

void AnimationHelper::ScaleHalfShow(eng::GameObject* go, eng::ui::CanvasGroup* goCanvasGroup, Vec2 originScale,
                                    float speed, Callback completeCallback)
{
    // The start is half of the panel's own resting scale: an origin of 0.8 grows from 0.4 to 0.8.
    ScaleShow(go, goCanvasGroup, originScale * 0.5f, originScale, speed, std::move(completeCallback));
}

void AnimationHelper::ScaleHalfClose(eng::GameObject* go, eng::ui::CanvasGroup* goCanvasGroup, Vec2 originScale,
                                     float speed, Callback completeCallback)
{
    ScaleClose(go, goCanvasGroup, originScale * 0.5f, speed, std::move(completeCallback));
}

void AnimationHelper::ScaleFullShow(eng::GameObject* go, eng::ui::CanvasGroup* goCanvasGroup, Vec2 originScale,
                                    float speed, Callback completeCallback)
{
    ScaleShow(go, goCanvasGroup, Uniform(0.0f), originScale, speed, std::move(completeCallback));
}

// The origin scale is not used, because a full close ends at zero whatever the resting size was.
void AnimationHelper::ScaleFullClose(eng::GameObject* go, eng::ui::CanvasGroup* goCanvasGroup, Vec2, float speed,
                                     Callback completeCallback)
{
    ScaleClose(go, goCanvasGroup, Uniform(0.0f), speed, std::move(completeCallback));
}

// ---- Sliding panels ------------------------------------------------------------------------------

namespace {
// Null for a null object as well as for one without a RectTransform; the callers below handle both
// alike.
eng::ui::RectTransform* RectOf(eng::GameObject* go) { return go ? go->GetComponent<eng::ui::RectTransform>() : nullptr; }
} // namespace

void AnimationHelper::AnimateGameCenterShow(eng::Component*, eng::ui::Image* background, eng::GameObject* Popup,
                                            eng::ui::CanvasGroup* PopupCanvas, float from, float to, float speed,
                                            Callback completeCallback)
{
    speed = Speed(speed);
    GameStatics::IsAnimating = true;
    SetActive(Popup, true);
    // Only y comes from the caller; x is set to 0, so a panel placed off centre loses its
    // horizontal offset.
    if (eng::ui::RectTransform* rect = RectOf(Popup)) rect->SetAnchoredPosition({0.0f, from});
    SetAlpha(PopupCanvas, 0.0f);
    SetActive(background, true);
    if (background) background->SetColor(eng::Color(0.0f, 0.0f, 0.0f, 0.0f));
    eng::Ref<eng::GameObject> panel = Popup;
    eng::Ref<eng::ui::CanvasGroup> group = PopupCanvas;
    ImageAlphaTo(background, BACKGROUND_ALPHA, 0.125f / speed).OnComplete([=] {
        auto done = [completeCallback] {
            GameStatics::IsAnimating = false;
            Run(completeCallback);
        };
        // When MoveAnchorY returns false, `done` runs here instead, so the flag still goes down
        // and the callback still comes.
        if (!QorTween::MoveAnchorY(RectOf(panel.Get()), to, 1.0f / speed, done)) done();
        AlphaTo(group.Get(), 1.0f, 0.3f / speed);
    });
}

void AnimationHelper::AnimateGameCenterClose(eng::Component*, eng::ui::Image* background, eng::GameObject* Popup,
                                             eng::ui::CanvasGroup* PopupCanvas, float to, float speed,
                                             Callback completeCallback)
{
    speed = Speed(speed);
    GameStatics::IsAnimating = true;
    eng::Ref<eng::GameObject> panel = Popup;
    eng::Ref<eng::ui::CanvasGroup> group = PopupCanvas;
    eng::Ref<eng::ui::Image> backgroundRef = background;
    // Holds the rest of the close, so that it runs the same way after the slide or, when no slide
    // starts, at once. At speed 1 the steps take 1 s, then 0.3 s, then 0.125 s.
    auto moved = [=] {
        AlphaTo(group.Get(), 0.0f, 0.125f / speed).SetDelay(0.175f / speed).OnComplete([=] {
            SetActive(panel.Get(), false);
            ImageAlphaTo(backgroundRef.Get(), 0.0f, 0.125f / speed).OnComplete([=] {
                GameStatics::IsAnimating = false;
                SetActive(backgroundRef.Get(), false);
                Run(completeCallback);
                // Runs last, after the callback, so a position the callback gives this panel is
                // replaced by x 0 and y `to`.
                if (eng::ui::RectTransform* rect = RectOf(panel.Get())) rect->SetAnchoredPosition({0.0f, to});
            });
        });
    };
    if (!QorTween::MoveAnchorY(RectOf(Popup), to, 1.0f / speed, moved)) moved();
}

// ---- Routines ------------------------------------------------------------------------------------

namespace {

eng::Routine Blink(eng::Ref<eng::ui::Image> image, float distance, float duration, AnimationHelper::Callback callback)
{
    // Both colours are white, so a tint the image had before is lost once the blinking starts.
    const eng::Color on(1.0f, 1.0f, 1.0f, 1.0f);
    const eng::Color off(1.0f, 1.0f, 1.0f, 0.0f);
    float blinkTimer = 0.0f;
    float totalTimer = 0.0f;
    bool toggle = false;
    for (;;) {
        const float dt = eng::Time::deltaTime;
        blinkTimer += dt;
        if (blinkTimer >= distance) {
            // Leftover time is dropped and at most one change happens per frame, so the real
            // interval is rounded up to whole frames: with frames of 0.0625 s a distance of 0.1 s
            // becomes 0.125 s.
            blinkTimer = 0.0f;
            // `toggle` starts false, so the first change hides the image. With a distance of 0.25
            // and a duration of 1 it goes off at 0.25, on at 0.5, off at 0.75 and on at 1.
            if (eng::ui::Image* i = image.Get()) i->SetColor(toggle ? on : off);
            toggle = !toggle;
        }
        totalTimer += dt;
        if (totalTimer >= duration) {
            // The time can run out in the hidden half, so the image is made opaque whatever the
            // last change was. If it has been destroyed, the callback still runs.
            if (eng::ui::Image* i = image.Get()) i->SetColor(on);
            Run(callback);
            co_await eng::WaitNextFrame();
            co_return;
        }
        co_await eng::WaitNextFrame();
    }
}

eng::Routine InstantLoop(eng::Ref<eng::GameObject> go, Vec2 from, Vec2 to, float durationEachLoop)
{
    // Has no end of its own, even after the object is destroyed; the host has to stop it.
    for (;;) {
        SetScale(go.Get(), from);
        co_await eng::WaitSeconds(durationEachLoop / 2.0f);
        SetScale(go.Get(), to);
        co_await eng::WaitSeconds(durationEachLoop / 2.0f);
    }
}

eng::Routine PingPong(eng::Ref<eng::GameObject> go, Vec2 from, Vec2 to, int jumps, float durationEachLoop,
                      AnimationHelper::Callback callbackDone)
{
    SetScale(go.Get(), from);
    for (int i = 0; i < jumps; ++i) {
        const float half = durationEachLoop / 2.0f;
        // The way back starts from the completion of the way out. With a loop of 0.4 s each way
        // takes 0.2 s, and three jumps reach the callback after about 1.2 s.
        ScaleTo(go.Get(), to, half, true).OnComplete([go, from, half] { ScaleTo(go.Get(), from, half, true); });
        co_await eng::WaitSeconds(durationEachLoop);
    }
    // Reached at once when `jumps` is zero or less; the scale is then just set to `from`.
    Run(callbackDone);
}

} // namespace

eng::Routine AnimationHelper::BlinkUI(eng::ui::Image* image, float distance, float duration, Callback callback)
{
    return Blink(image, distance, duration, std::move(callback));
}

eng::Routine AnimationHelper::ScaleInstantLoopPingPong(eng::GameObject* go, Vec2 from, Vec2 to, float durationEachLoop)
{
    // This wrapper is not a coroutine itself, so the kill happens at the call. A pulse still
    // running from ScalePingPong would otherwise keep writing over the scales set by the loop.
    if (go) eng::Tweens::KillTarget(go);
    return InstantLoop(go, from, to, durationEachLoop);
}

eng::Routine AnimationHelper::ScalePingPong(eng::GameObject* go, Vec2 from, Vec2 to, int jumps, float durationEachLoop,
                                            Callback callbackDone)
{
    // Cancels the keyed pulse of an earlier call, but not that call's routine: if it is still
    // running, it starts its next pulse.
    if (go) eng::Tweens::KillTarget(go);
    return PingPong(go, from, to, jumps, durationEachLoop, std::move(callbackDone));
}
