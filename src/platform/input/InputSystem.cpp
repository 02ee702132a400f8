/*
 * Feeds Input once per frame from two sources, the SDL event queue and a playing script. Both only
 * queue events; the closing call to Input::BeginFrame makes them visible, so it has to come after
 * them. SDL polling is optional, which lets a script or direct calls drive the input alone.
 */
#include "platform/input/InputSystem.h"

#include <SDL.h>

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace eng {

InputSystem& InputSystem::Get()
{
    static InputSystem system;
    return system;
}

void InputSystem::Play(ScriptedInput script)
{
    m_Script = std::move(script);
    m_Playing = true;
    // Script times count from this moment, so both clocks are remembered. Playing another script
    // replaces the current one and restarts the count.
    m_ScriptStart = Time::unscaledTime;
    m_ScriptStartFrame = long(Time::frameCount);
}

void InputSystem::PollSdl()
{
    SDL_Event e;
    // Drains the whole queue, so events do not pile up over frames.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: Input::RequestQuit(); break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL reports window coordinates; at a scale of 2, x 300 becomes output pixel 600.
            if (e.button.button == SDL_BUTTON_LEFT)
                Input::QueueOutputPointer(Input::PointerAction::Down, Vec2{float(e.button.x), float(e.button.y)} * pointerScale);
            if (e.button.button == SDL_BUTTON_MIDDLE) Input::QueueMiddleButton(true);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                Input::QueueOutputPointer(Input::PointerAction::Up, Vec2{float(e.button.x), float(e.button.y)} * pointerScale);
            if (e.button.button == SDL_BUTTON_MIDDLE) Input::QueueMiddleButton(false);
            break;
        case SDL_MOUSEMOTION:
            Input::QueueOutputPointer(Input::PointerAction::Move, Vec2{float(e.motion.x), float(e.motion.y)} * pointerScale);
            break;
        case SDL_MOUSEWHEEL: Input::QueueWheel(e.wheel.preciseY); break;
        case SDL_KEYDOWN:
            // SDL repeats the key-down event while a key is held; just the first is passed on.
            if (!e.key.repeat) Input::QueueKey(e.key.keysym.sym, true);
            break;
        case SDL_KEYUP: Input::QueueKey(e.key.keysym.sym, false); break;
        case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
        case SDL_WINDOWEVENT:
            if (onWindowEvent) onWindowEvent(e.window);
            break;
        default: break;
        }
    }
}

void InputSystem::BeginFrame()
{
    if (pollWindowEvents) PollSdl();
    // Runs before Input::BeginFrame, or scripted events would show up a frame late. Once the
    // script has finished this call does nothing.
    if (m_Playing) m_Script.Update(Time::unscaledTime - m_ScriptStart, long(Time::frameCount) - m_ScriptStartFrame);
    Input::BeginFrame();
}

} // namespace eng
