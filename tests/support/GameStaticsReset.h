#pragma once

// The class-wide state a game session leaves behind (save file, screen states, scenes, the
// player's record, open pop-ups, the animation flag, input, loaded templates), put back to what
// a fresh start has. Test fixtures and benchmarks that start the game more than once in one
// process call it before and after each game.

#include "economy/PlayerData.h"
#include "frame/GStateManager.h"
#include "frame/GameStatics.h"
#include "frame/Scenes.h"
#include "platform/input/Input.h"
#include "platform/resources/Template.h"
#include "services/DataGameSave.h"
#include "ui/Popups.h"

namespace testsupport {

inline void ResetGameStatics()
{
    DataGameSave::ResetForTests();
    GStateManager::ResetGlobalStatesForTests();
    Scenes::ResetForTests();
    PlayerData::ResetForTests();
    Popups::ResetForTests();
    GameStatics::IsAnimating = false;
    eng::Input::Reset();
    eng::Templates::ClearCache();
}

} // namespace testsupport
