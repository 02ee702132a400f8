#pragma once

#include <string>

#include "frame/GState.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

class Game;
class Glass;

// The main menu, the application's first screen and the hub of the game: it starts the main game
// at the player's current level and leads to the chapter list, the challenges, both shops and the
// settings. Its frog wears the player's frog skin.
class Menu : public GState {
    INKFROG_COMPONENT(Menu, GState)
public:
    static void Reflect(eng::TypeBuilder<Menu>& t);

    void Enter(const std::string& stateName) override;

    void OnButtonStart();
    void OnButtonLevel();
    void OnButtonChallenge();
    void OnButtonShopCosmetic();
    void OnButtonShopCoin();
    void OnButtonSetting();

    Glass* glass() const { return m_Glass.Get(); }

private:
    // The game screen lives in its own template, so it is found through the manager when the
    // layout does not link it.
    Game* GameState();

    eng::Ref<Game> m_GameState;
    eng::Ref<Glass> m_Glass;
};
