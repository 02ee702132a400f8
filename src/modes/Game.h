#pragma once

#include <string>

#include "frame/GState.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

class GameController;

// The application's screen "Game": it hosts the game controller. Its entry starts an attempt of
// the chosen game and level, each frame ticks it, its exit tears it down, and the controller's
// requests (retry, next level, home, level list) become screen switches. The screens that open
// it set gameName and level first.
class Game : public GState {
    INKFROG_COMPONENT(Game, GState)
public:
    static constexpr const char* STATE_NAME = "Game";
    static constexpr const char* LOCKED_TITLE = "Locked";
    static constexpr const char* LOCKED_MESSAGE_FORMAT = "Collect {0} stars to unlock more levels.";

    static void Reflect(eng::TypeBuilder<Game>& t);

    const std::string& gameName() const { return m_GameName; }
    void SetGameName(std::string name) { m_GameName = std::move(name); }
    int level() const { return m_Level; }
    void SetLevel(int level) { m_Level = level; }

    void Awake() override;
    void OnDestroy() override;

    void Enter(const std::string& stateName) override;
    void Exit(const std::string& stateName) override;
    void Tick() override;

    // The controller's requests.
    void Retry();
    void Next();
    void Home();
    void Level();

    GameController* controller() const;

    // Start the next attempt with the hint shown (it was shown, and paid for, in the last one).
    bool showHintOntRetry = false;

private:
    void Subscribe();
    void Unsubscribe();

    std::string m_GameName = "Main";
    int m_Level = 1;
    eng::Ref<GameController> m_GameController;
    // The controller the handlers are subscribed to, and their listener ids.
    eng::Ref<GameController> m_Subscribed;
    int m_RetryId = 0, m_NextId = 0, m_HomeId = 0, m_LevelId = 0;
};
