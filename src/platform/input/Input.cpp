/*
 * Gathers raw input in pending queues and turns it into a state that holds for one frame. The
 * queueing calls only store; BeginFrame moves what is due into the values the getters read, so
 * every reader in a frame sees the same input. Button changes left over stay queued for later
 * frames.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace eng {

void Input::QueuePointer(PointerAction action, Vec2 screenPosition) { s_Queue.push_back({action, screenPosition}); }

void Input::QueueOutputPointer(PointerAction action, Vec2 outputPosition)
{
    if (!s_GameArea) {
        QueuePointer(action, outputPosition);
        return;
    }
    Rect area = s_GameArea();
    Vec2 inGame = outputPosition - area.Min();
    // The left and top edges belong to the area, the right and bottom do not: with a width of 800,
    // x 799 is inside and 800 is outside.
    bool inside = inGame.x >= 0.0f && inGame.y >= 0.0f && inGame.x < area.w && inGame.y < area.h;
    // Only a press is stopped for being outside. Moves and the release of a press begun inside
    // pass through, so a drag can leave the area and still end.
    if (action == PointerAction::Down && !inside) {
        s_PressOutside = true;
        return;
    }
    if (action == PointerAction::Up && s_PressOutside) {
        s_PressOutside = false;
        return;
    }
    QueuePointer(action, inGame);
}

void Input::QueueKey(int key, bool down) { s_KeyQueue.emplace_back(key, down); }

bool Input::GetKeyDown(int key) { return std::find(s_KeysDown.begin(), s_KeysDown.end(), key) != s_KeysDown.end(); }

bool Input::GetKey(int key) { return std::find(s_KeysHeld.begin(), s_KeysHeld.end(), key) != s_KeysHeld.end(); }

void Input::BeginFrame()
{
    s_WentDown = false;
    s_WentUp = false;
    s_Wheel = s_PendingWheel;
    s_PendingWheel = 0.0f;
    // The optional tells "no event" from "released"; without an event the old state stays. Several
    // events in one frame leave just the last.
    if (s_PendingMiddle) s_MiddleHeld = *s_PendingMiddle;
    s_PendingMiddle.reset();
    s_Text = std::move(s_PendingText);
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    s_PendingText.clear();

    // Apply events in order, but stop before a second change of the button in the same frame:
    // the rest waits for the next frame.
    size_t used = 0;
    bool changed = false;
    for (; used < s_Queue.size(); ++used) {
        const Pending& e = s_Queue[used];
        if (e.action == PointerAction::Move) {
            s_Position = e.position;
            continue;
        }
        bool down = e.action == PointerAction::Down;
        if (down == s_Held) { // a repeated press or release changes nothing
            s_Position = e.position;
            continue;
        }
        // With Down, Move, Up queued, the first two apply now and the loop stops at Up with `used`
        // at 2; the next frame starts from Up.
        if (changed) break;
        changed = true;
        s_Position = e.position;
        s_Held = down;
        (down ? s_WentDown : s_WentUp) = true;
    }
    s_Queue.erase(s_Queue.begin(), s_Queue.begin() + long(used));

    s_KeysDown.clear();
    for (auto [key, down] : s_KeyQueue) {
        auto it = std::find(s_KeysHeld.begin(), s_KeysHeld.end(), key);
        // A key already held does not count as pressed again. A press and release in one batch
        // leave the key in s_KeysDown but not in s_KeysHeld, so GetKeyDown still reports the tap.
        if (down && it == s_KeysHeld.end()) {
            s_KeysHeld.push_back(key);
            s_KeysDown.push_back(key);
        } else if (!down && it != s_KeysHeld.end()) {
            s_KeysHeld.erase(it);
        }
    }
    s_KeyQueue.clear();
}

void Input::Reset()
{
    // The world-to-screen and game-area callbacks are kept; only input state is cleared.
    s_Position = {};
    s_Held = s_WentDown = s_WentUp = false;
    s_Wheel = s_PendingWheel = 0.0f;
    s_MiddleHeld = false;
    s_PendingMiddle.reset();
    s_Text.clear();
    s_PendingText.clear();
    s_QuitRequested = false;
    s_PressOutside = false;
    s_Queue.clear();
    s_KeysDown.clear();
    s_KeysHeld.clear();
    s_KeyQueue.clear();
}

} // namespace eng
