#pragma once

#include <functional>

#include "frame/GStateManager.h"

// The application's screen manager, the start-up object of the game scene. It owns the menus,
// the shops and the game screen; once it has entered its first screen the game never changes
// scene again.
class GameManager : public GStateManager {
    INKFROG_COMPONENT(GameManager, GStateManager)
public:
    // The manager of the game scene, set when it is created.
    static GameManager* Instance() { return s_Instance.Get(); }

    // The player record lives above the frame (it needs the screens' module), so the application
    // tells the manager how to load it; the manager calls it when it is enabled.
    static void SetPlayerRecordLoader(std::function<void()> loader) { s_PlayerRecordLoader = std::move(loader); }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

protected:
    // The first screen, then the banner, the saved volumes and the music.
    void StartStep() override;

private:
    static void ApplySavedVolumes();
    static void ShowBanner();

    static inline eng::Ref<GameManager> s_Instance;
    static inline std::function<void()> s_PlayerRecordLoader;
};
