/*
 * Turns the main menu's buttons into state changes and refreshes its frog on entry. Most buttons
 * just load a state by name, but starting the game first needs the game screen itself, so that
 * mode and level can be handed over.
 */
#include "menus/Menu.h"

#include "frame/GStateManager.h"
#include "level/Glass.h"
#include "level/LevelController.h"
#include "modes/Game.h"
#include "platform/log/Log.h"
#include "platform/render/Animator.h"

INKFROG_REGISTER_COMPONENT(Menu)

void Menu::Reflect(eng::TypeBuilder<Menu>& t)
{
    t.Field("m_GameState", &Menu::m_GameState);
    t.Field("m_Glass", &Menu::m_Glass);
    t.Method("OnButtonStart", &Menu::OnButtonStart);
    t.Method("OnButtonLevel", &Menu::OnButtonLevel);
    t.Method("OnButtonChallenge", &Menu::OnButtonChallenge);
    t.Method("OnButtonShopCosmetic", &Menu::OnButtonShopCosmetic);
    t.Method("OnButtonShopCoin", &Menu::OnButtonShopCoin);
    t.Method("OnButtonSetting", &Menu::OnButtonSetting);
}

// A skin bought or lent while the player was away shows as soon as the menu is back.
void Menu::Enter(const std::string& stateName)
{
    (void)stateName;
    Glass* frog = m_Glass.Get();
    // The frog is optional: without one, entering the menu has nothing to refresh.
    if (!frog) return;
    frog->UpdateTheme();
    // The menu's frog greets the player with its happy face rather than its sad waiting one.
    if (eng::Animator* face = frog->frogAnim.Get()) face->SetTrigger("Win");
}

Game* Menu::GameState()
{
    if (Game* game = m_GameState.Get()) return game;
    // The result is stored, so later calls skip the search; a state of another type becomes null
    // through dynamic_cast.
    if (GStateManager* m = manager()) m_GameState = dynamic_cast<Game*>(m->FindStateByName(Game::STATE_NAME));
    return m_GameState.Get();
}

void Menu::OnButtonStart()
{
    Game* game = GameState();
    if (!game) {
        eng::Log::Error("Menu: there is no game screen to start");
        return;
    }
    // The game screen gets its mode and the player's current level before the switch; if it cannot
    // be found, the menu stays open.
    game->SetGameName(LevelController::MAIN_GAME);
    game->SetLevel(LevelController::GetLevelCurrent(LevelController::MAIN_GAME));
    LoadState(Game::STATE_NAME);
}

void Menu::OnButtonLevel() { LoadState("Chapter Choose"); }
void Menu::OnButtonChallenge() { LoadState("Challenge Choose"); }
void Menu::OnButtonShopCosmetic() { LoadState("Shop Cosmetic"); }
void Menu::OnButtonShopCoin() { LoadState("Shop Coin"); }
void Menu::OnButtonSetting() { LoadState("Setting"); }
