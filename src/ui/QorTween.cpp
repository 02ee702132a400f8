/*
 * Runs a value from a start to an end over time, with one component for each tween. AddTweenAction
 * attaches and fills the component; Update then feeds Step, which calls the action with each new
 * value and destroys the component at the end. The QorTween movers read the element's present
 * position as the start and supply an action that writes a single axis.
 */
#include "ui/QorTween.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

INKFROG_REGISTER_COMPONENT(QorTweenAction)

QorTweenAction* QorTweenAction::AddTweenAction(eng::GameObject* gameObject, std::function<void(float)> action,
                                               eng::Vec2 range, float duration, Curve curve)
{
    // Without an object there is nothing to carry the tween, so callers must expect null.
    // Otherwise the object owns the result, and the pointer is good only until the tween ends or
    // the object goes.
    if (!gameObject) return nullptr;
    auto* tween = gameObject->AddComponent<QorTweenAction>();
    tween->action = std::move(action);
    tween->duration = duration;
    tween->range = range;
    tween->curve = std::move(curve);
    return tween;
}

void QorTweenAction::Update() { Step(eng::Time::deltaTime, eng::Time::unscaledDeltaTime); }

void QorTweenAction::Step(float scaledDelta, float unscaledDelta)
{
    // Keeps a finished tween silent if Step is called again before the component is gone.
    if (m_Finished) return;
    if (!m_Started) {
        // Runs before the time check, so the start value is applied even while the game is paused.
        m_Started = true;
        if (onStart) onStart();
        if (action) action(range.x);
    }
    float dt = _ignoreTimeScale ? unscaledDelta : scaledDelta;
    // With a limit of 0.05, a hitch of 0.4 s counts as 0.05, and a negative step counts as 0.
    if (clampDeltaTime > 0.0f) dt = std::clamp(dt, 0.0f, clampDeltaTime);
    // A paused game (time scale 0) holds the tween where it is.
    if (dt == 0.0f) return;

    currentTime += dt;
    // Tested before the division below, so a duration of 0 ends on the first positive step instead
    // of dividing by zero. The last value is exactly range.y, whatever the curve would give.
    if (currentTime >= duration) {
        // Set before the callbacks, so a Step call made from one of them cannot finish the tween
        // twice.
        m_Finished = true;
        if (action) action(range.y);
        if (onFinish) onFinish();
        // Removes only this component; the animated object stays.
        eng::Destroy(this);
        return;
    }
    const float t = currentTime / duration;
    if (action) {
        // The curve's result is not clamped: over 0 to 100, a curve value of 1.1 gives 110.
        // Without a curve the progress is linear, so a quarter of the time gives 25.
        if (curve) action(range.x + (range.y - range.x) * curve(t));
        else action(range.x + (range.y - range.x) * std::clamp(t, 0.0f, 1.0f));
    }
}

void QorTweenAction::OnDestroy()
{
    // Also runs when the tween is cut short, in which case onFinish is not called.
    if (onDestroy) onDestroy();
}

namespace {

// The element is reached through a reference, so a tween outliving its target writes nothing.
QorTweenAction* MoveAnchor(eng::ui::RectTransform* rect, float from, float to, float duration,
                           std::function<void()> onComplete, std::function<void(eng::ui::RectTransform&, float)> apply)
{
    if (!rect) return nullptr;
    eng::Ref<eng::ui::RectTransform> target = rect;
    QorTweenAction* tween = QorTweenAction::AddTweenAction(
        &rect->gameObject(),
        [target, apply = std::move(apply)](float value) {
            if (eng::ui::RectTransform* r = target.Get()) apply(*r, value);
        },
        eng::Vec2{from, to}, duration);
    // No Step has run yet, so setting this after the creation is early enough.
    tween->onFinish = std::move(onComplete);
    return tween;
}

} // namespace

QorTweenAction* QorTween::MoveAnchorX(eng::ui::RectTransform* objectRect, float To, float duration,
                                      std::function<void()> onComplete)
{
    // Checked here as well as in MoveAnchor, because the start position is read from the element
    // before that call.
    if (!objectRect) return nullptr;
    // The start x is read once, now, but y is read afresh at each step, so an x and a y tween can
    // run together without undoing each other.
    return MoveAnchor(objectRect, objectRect->anchoredPosition().x, To, duration, std::move(onComplete),
                      [](eng::ui::RectTransform& r, float x) { r.SetAnchoredPosition({x, r.anchoredPosition().y}); });
}

QorTweenAction* QorTween::MoveAnchorY(eng::ui::RectTransform* objectRect, float To, float duration,
                                      std::function<void()> onComplete)
{
    if (!objectRect) return nullptr;
    return MoveAnchor(objectRect, objectRect->anchoredPosition().y, To, duration, std::move(onComplete),
                      [](eng::ui::RectTransform& r, float y) { r.SetAnchoredPosition({r.anchoredPosition().x, y}); });
}

QorTweenAction* QorTween::MoveAnchorZ(eng::ui::RectTransform* objectRect, float To, float duration,
                                      std::function<void()> onComplete)
{
    if (!objectRect) return nullptr;
    return MoveAnchor(objectRect, objectRect->gameObject().transform().localZ(), To, duration, std::move(onComplete),
                      [](eng::ui::RectTransform& r, float z) { r.gameObject().transform().SetLocalZ(z); });
}
