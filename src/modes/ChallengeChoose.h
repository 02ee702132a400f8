#pragma once

#include <string>

#include "frame/GState.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

class Game;
namespace eng::ui {
class Text;
}

// The challenge selection screen ("Challenge Choose", reached from the menu): a card per
// challenge with its picture and the player's progress (Don't Drop's levels solved and its
// completed marker, the best scores of Flip and Catch Them All), each starting its challenge on
// the game screen.
class ChallengeChoose : public GState {
    INKFROG_COMPONENT(ChallengeChoose, GState)
public:
    static constexpr const char* STATE_NAME = "Challenge Choose";
    static constexpr const char* DONT_DROP_PROGRESS_FORMAT = "{0}/{1}";

    static void Reflect(eng::TypeBuilder<ChallengeChoose>& t);

    void Enter(const std::string& stateName) override;

    void OnButtonBack();
    void OnButtonDontDrop();
    void OnButtonFlip();
    void OnButtonCatchThemAll();

    eng::Ref<eng::ui::Text> m_DontDropText;
    eng::Ref<eng::GameObject> m_DontDropCompleted;
    eng::Ref<eng::ui::Text> m_FlipText;
    eng::Ref<eng::ui::Text> m_CatchThemText;

private:
    // The game screen lives in its own template, so it is found through the manager when the
    // layout does not link it.
    Game* GameState();
    void Start(const std::string& gameName, int level);

    eng::Ref<Game> m_GameState;
};
