#pragma once

#include <string>

#include "platform/core/Event.h"

// The scenes the game switches to. The loading scene is the start scene and is never named.
enum class SceneName : int { Game = 0 };

// The scene switch of the game's flow.
class Scenes {
public:
    // No scene requested yet (the loading scene runs).
    static constexpr SceneName NONE = SceneName(-1);

    // The scene last requested through ChangeScene.
    static SceneName Current() { return s_Current; }
    // "Game" for SceneName::Game; empty for a value outside the enumeration.
    static std::string NameOf(SceneName name);

    // Switches to `name` unless it is already the current scene: the open pop-ups are
    // forgotten, the time scale goes back to 1, pop-up animations are no longer running, and the
    // scene replaces the loaded ones at the end of this frame.
    static void ChangeScene(SceneName name);

    // Heard just before a switch; the pop-up base empties its stack of open pop-ups here.
    static inline eng::Event<> onSceneChanging;

    static void ResetForTests() { s_Current = NONE; }

private:
    static inline SceneName s_Current = NONE;
};
