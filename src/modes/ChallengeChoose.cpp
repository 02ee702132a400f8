/*
 * Shows the player's progress on entry and starts the challenge whose button is pressed. All three
 * challenges share one path: the game screen is found, given a name, a level and a cleared hint
 * flag, and only then loaded, so it opens with these values in place. Only Don't Drop goes back to
 * level 1 after its last level.
 */
#include "modes/ChallengeChoose.h"

#include "economy/PlayerData.h"
#include "frame/GStateManager.h"
#include "level/GameAssets.h"
#include "level/LevelController.h"
#include "modes/Game.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

INKFROG_REGISTER_COMPONENT(ChallengeChoose)

void ChallengeChoose::Reflect(eng::TypeBuilder<ChallengeChoose>& t)
{
    t.Field("m_DontDropText", &ChallengeChoose::m_DontDropText);
    t.Field("m_DontDropCompleted", &ChallengeChoose::m_DontDropCompleted);
    t.Field("m_FlipText", &ChallengeChoose::m_FlipText);
    t.Field("m_CatchThemText", &ChallengeChoose::m_CatchThemText);
    t.Field("m_GameState", &ChallengeChoose::m_GameState);
    t.Method("OnButtonBack", &ChallengeChoose::OnButtonBack);
    t.Method("OnButtonDontDrop", &ChallengeChoose::OnButtonDontDrop);
    t.Method("OnButtonFlip", &ChallengeChoose::OnButtonFlip);
    t.Method("OnButtonCatchThemAll", &ChallengeChoose::OnButtonCatchThemAll);
}

void ChallengeChoose::Enter(const std::string& stateName)
{
    (void)stateName;
    PlayerData& record = PlayerData::Current();
    // Levels solved: the current level is the next one to play (one past the last once all are done).
    const int current = LevelController::GetLevelCurrent(LevelController::DONT_DROP);
    // With 20 levels, a player on level 8 sees "7/20"; once all are solved the current level is 21
    // and the label reads "20/20".
    const int count = LevelController::GetLevelCount(LevelController::DONT_DROP);
    if (eng::ui::Text* text = m_DontDropText.Get())
        text->SetText(GameAssets::Format(DONT_DROP_PROGRESS_FORMAT, std::to_string(current - 1), std::to_string(count)));
    if (eng::GameObject* marker = m_DontDropCompleted.Get()) marker->SetActive(record.IsChallengeCompleted(LevelController::DONT_DROP));
    if (eng::ui::Text* text = m_FlipText.Get()) text->SetText(std::to_string(record.bestScore));
    if (eng::ui::Text* text = m_CatchThemText.Get()) text->SetText(std::to_string(record.bestScoreCatchThemAll));
}

Game* ChallengeChoose::GameState()
{
    // The linked or previously found screen is used while it exists; otherwise the lookup runs
    // again. A state of that name with another type gives null, which Start has to handle.
    if (Game* game = m_GameState.Get()) return game;
    if (GStateManager* m = manager()) m_GameState = dynamic_cast<Game*>(m->FindStateByName(Game::STATE_NAME));
    return m_GameState.Get();
}

void ChallengeChoose::Start(const std::string& gameName, int level)
{
    Game* game = GameState();
    // With no game screen the player stays on this one.
    if (!game) {
        eng::Log::Error("ChallengeChoose: there is no game screen to start");
        return;
    }
    game->SetGameName(gameName);
    game->SetLevel(level);
    // Cleared at each start so that a value left from an earlier game does not carry over.
    game->showHintOntRetry = false;
    LoadState(Game::STATE_NAME);
}

void ChallengeChoose::OnButtonBack() { LoadState("Menu"); }

void ChallengeChoose::OnButtonDontDrop()
{
    // Past the last level the challenge starts over.
    if (LevelController::GetLevelCurrent(LevelController::DONT_DROP) > LevelController::GetLevelCount(LevelController::DONT_DROP))
        PlayerData::Current().ChooseLevel(LevelController::DONT_DROP, 1);
    // The level is read again here so that a return to level 1 just made above is picked up.
    Start(LevelController::DONT_DROP, LevelController::GetLevelCurrent(LevelController::DONT_DROP));
}

// The stored level is passed on as it is, with no return to level 1 as in Don't Drop.
void ChallengeChoose::OnButtonFlip() { Start(LevelController::FLIP, LevelController::GetLevelCurrent(LevelController::FLIP)); }

void ChallengeChoose::OnButtonCatchThemAll()
{
    Start(LevelController::CATCH_THEM_ALL, LevelController::GetLevelCurrent(LevelController::CATCH_THEM_ALL));
}
