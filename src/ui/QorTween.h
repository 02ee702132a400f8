#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vec.h"

namespace eng {
class GameObject;
namespace ui {
class RectTransform;
}
} // namespace eng

// One small tween that advances itself every frame: it feeds a value running from range.x to
// range.y over `duration` seconds to `action`. It is a component of the animated object, so it
// dies with it; several may run on one object, each writing its own axis. It runs on the game's
// scaled time (it stands still while the time scale is 0) unless told to ignore the time scale.
class QorTweenAction : public eng::Component {
    INKFROG_COMPONENT(QorTweenAction, eng::Component)
public:
    // Maps the progress 0..1 to a progress value; may leave 0..1 (overshooting curves).
    using Curve = std::function<float(float)>;

    float duration = 0.0f;
    eng::Vec2 range{0.0f, 1.0f};
    Curve curve;
    bool _ignoreTimeScale = false;
    float currentTime = 0.0f;
    std::function<void(float)> action;
    std::function<void()> onStart;
    std::function<void()> onFinish;
    std::function<void()> onDestroy;
    // Above 0, each frame's step is clamped to 0..clampDeltaTime (a long hitch does not skip the tween).
    float clampDeltaTime = -1.0f;

    static QorTweenAction* AddTweenAction(eng::GameObject* gameObject, std::function<void(float)> action, eng::Vec2 range,
                                          float duration, Curve curve = {});
    QorTweenAction* IgnoreTimeScale(bool ignoreTimeScale)
    {
        _ignoreTimeScale = ignoreTimeScale;
        return this;
    }

    // The frame's step; Update calls it (tests may drive it with their own step).
    void Step(float scaledDelta, float unscaledDelta);
    bool isFinished() const { return m_Finished; }

    void Update() override;
    void OnDestroy() override;

private:
    bool m_Started = false;
    bool m_Finished = false;
};

// Moves a UI element along one axis of its anchored position, keeping the other axes.
struct QorTween {
    static QorTweenAction* MoveAnchorX(eng::ui::RectTransform* objectRect, float To, float duration,
                                       std::function<void()> onComplete = {});
    static QorTweenAction* MoveAnchorY(eng::ui::RectTransform* objectRect, float To, float duration,
                                       std::function<void()> onComplete = {});
    // The depth of the element (its object's z), keeping x and y.
    static QorTweenAction* MoveAnchorZ(eng::ui::RectTransform* objectRect, float To, float duration,
                                       std::function<void()> onComplete = {});
};
