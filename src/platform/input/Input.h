#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vec.h"

namespace eng {

// The primary pointer (left mouse button or first touch) and a few keys, as seen by this frame.
// Positions are in output pixels, origin at the top-left, y down. Mouse events from the window and
// scripted events go through the same queue, so a recorded session plays exactly like a real one.
class Input {
public:
    enum class PointerAction { Down, Move, Up };

    static Vec2 mousePosition() { return s_Position; }
    // Only the primary button (0) is tracked.
    static bool GetMouseButton(int button) { return button == 0 && s_Held; }
    static bool GetMouseButtonDown(int button) { return button == 0 && s_WentDown; }
    static bool GetMouseButtonUp(int button) { return button == 0 && s_WentUp; }
    static float mouseWheelDelta() { return s_Wheel; }
    // The middle button, held (editors pan with it; the game never asks).
    static bool middleButtonHeld() { return s_MiddleHeld; }
    // The text typed this frame (UTF-8, from the keyboard's text events; empty most frames).
    static const std::string& textTyped() { return s_Text; }
    // SDL key codes (SDLK_s, SDLK_ESCAPE...).
    static bool GetKeyDown(int key);
    static bool GetKey(int key);
    static bool quitRequested() { return s_QuitRequested; }
    static void RequestQuit() { s_QuitRequested = true; }

    // Queue a pointer event; it takes effect at the start of a frame. At most one press and one
    // release take effect per frame, so a tap queued within one frame still shows as down, then up.
    static void QueuePointer(PointerAction action, Vec2 screenPosition);
    // The same for a position on the whole output (the window's pointer, a script in window
    // pixels): made relative to the game's area, and a press outside the area, with its release,
    // reaches nothing.
    static void QueueOutputPointer(PointerAction action, Vec2 outputPosition);
    static void QueueWheel(float delta) { s_PendingWheel += delta; }
    static void QueueKey(int key, bool down);
    static void QueueMiddleButton(bool down) { s_PendingMiddle = down; }
    static void QueueText(const std::string& text) { s_PendingText += text; }

    // Turns a world point into output pixels (set by the main camera); used by scripted input.
    static void SetWorldToScreen(std::function<Vec2(Vec2)> fn) { s_WorldToScreen = std::move(fn); }
    static Vec2 WorldToScreen(Vec2 world) { return s_WorldToScreen ? s_WorldToScreen(world) : world; }

    // Where the game is drawn on the output, in output pixels (the play column of a wide window);
    // unset, the game fills the output.
    static void SetGameArea(std::function<Rect()> area) { s_GameArea = std::move(area); }

    // Applies queued events (called by the input system at the start of each frame).
    static void BeginFrame();
    static void Reset();

private:
    struct Pending {
        PointerAction action;
        Vec2 position;
    };
    static inline Vec2 s_Position{};
    static inline bool s_Held = false;
    static inline bool s_WentDown = false;
    static inline bool s_WentUp = false;
    static inline float s_Wheel = 0.0f;
    static inline float s_PendingWheel = 0.0f;
    static inline bool s_MiddleHeld = false;
    static inline std::optional<bool> s_PendingMiddle;
    static inline std::string s_Text;
    static inline std::string s_PendingText;
    static inline bool s_QuitRequested = false;
    static inline std::vector<Pending> s_Queue;
    static inline std::vector<int> s_KeysDown;
    static inline std::vector<int> s_KeysHeld;
    static inline std::vector<std::pair<int, bool>> s_KeyQueue;
    static inline std::function<Vec2(Vec2)> s_WorldToScreen;
    static inline std::function<Rect()> s_GameArea;
    static inline bool s_PressOutside = false; // the press went to the bars: its release is dropped too
};

} // namespace eng
