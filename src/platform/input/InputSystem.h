#pragma once

#include <functional>

#include <SDL_events.h>

#include "platform/core/FrameSystem.h"
#include "platform/input/ScriptedInput.h"

namespace eng {

// Reads the window's events (when there is a window) and the scripted events that are due, then
// publishes this frame's pointer state through Input. Runs first in every frame.
class InputSystem : public FrameSystem {
public:
    static InputSystem& Get();

    int Order() const override { return -100; }
    void BeginFrame() override;

    // Poll SDL's event queue (off in tests that drive input by hand).
    bool pollWindowEvents = false;
    // Window pixels -> output pixels (high-DPI screens have more output pixels than window pixels).
    float pointerScale = 1.0f;
    // Every window event (focus, minimise, resize), for the application.
    std::function<void(const SDL_WindowEvent&)> onWindowEvent;

    // Starts playing a script from this frame on.
    void Play(ScriptedInput script);
    ScriptedInput& script() { return m_Script; }
    bool scriptFinished() const { return m_Script.finished(); }

private:
    void PollSdl();
    ScriptedInput m_Script;
    bool m_Playing = false;
    double m_ScriptStart = 0.0;
    long m_ScriptStartFrame = 0;
};

} // namespace eng
