/*
 * Builds a mode from the template whose path is formatted with the game's name.
 */
#include "modes/Mode.h"

#include "level/GameAssets.h"

INKFROG_REGISTER_COMPONENT(Mode)

Mode* Mode::FromTemplate(const std::string& gameName)
{
    return GameAssets::Instantiate<Mode>(GameAssets::Format(GameAssets::GAME_MODE_PATH_FORMAT, gameName));
}
