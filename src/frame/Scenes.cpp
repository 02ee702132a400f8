/*
 * Turns a scene value into the name the world loads, and resets the shared time scale and
 * animation flag before the load is requested.
 */
#include "frame/Scenes.h"

#include "frame/GameStatics.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

std::string Scenes::NameOf(SceneName name)
{
    switch (name) {
    case SceneName::Game: return "Game";
    }
    return {};
}

void Scenes::ChangeScene(SceneName name)
{
    if (name == s_Current) return;
    std::string sceneName = NameOf(name);
    // An unknown value stops here, before listeners run or s_Current changes.
    if (sceneName.empty()) {
        eng::Log::Error("Scenes: no scene for value ", int(name));
        return;
    }
    onSceneChanging.Invoke();
    eng::Time::timeScale = 1.0f;
    s_Current = name;
    GameStatics::IsAnimating = false;
    eng::World::Get().LoadScene(sceneName);
}
