#pragma once

#include "frame/Singletons.h"

namespace eng::ui {
class Canvas;
class CanvasGroup;
} // namespace eng::ui

// The overlay that hides a screen switch. One per process: the scene may hold it with its own
// look; when none is there, one is made on demand as a plain cream cover.
class GFadeEffect : public MonoSingleton<GFadeEffect> {
    INKFROG_COMPONENT(GFadeEffect, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<GFadeEffect>& t);

    void Awake() override;

    // Length of the fade-in and, again, of the fade-out, in real seconds.
    float duration() const { return m_Duration; }
    void SetDuration(float seconds) { m_Duration = seconds; }

    void StartProgress();
    void EndProgress();
    void SetProgress(float progress);

    eng::ui::Canvas* canvas() const { return m_Canvas.Get(); }
    eng::ui::CanvasGroup* canvasGroup() const { return m_CanvasGroup.Get(); }

private:
    void BuildDefaultOverlay();

    eng::Ref<eng::ui::Canvas> m_Canvas;
    eng::Ref<eng::ui::CanvasGroup> m_CanvasGroup;
    float m_Duration = 0.25f;
};
