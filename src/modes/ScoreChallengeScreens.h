#pragma once

#include <string>

#include "frame/GState.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

class ScoreChallenge;
namespace eng::ui {
class Text;
}

// The play screen of an endless challenge: the score and the best score at the top, the
// tutorial picture until the player first touches the game, home and retry buttons. When the
// run is lost it keeps a new best in the record, then opens the result screen, or restarts at
// once when nothing was scored.
class ScoreChallengeGame : public GState {
    INKFROG_COMPONENT(ScoreChallengeGame, GState)
public:
    static void Reflect(eng::TypeBuilder<ScoreChallengeGame>& t);

    void Awake() override;
    void Enter(const std::string& stateName) override;
    void Exit(const std::string& stateName) override;

    void OnScoreChange(int score);
    void OnBestScoreChange(int best);
    void OnEngagement();
    void OnLost();
    void OnHomeButton();
    void OnRetryButton();

    int score() const { return m_Score; }
    int bestScore() const { return m_BestScore; }
    bool isTutorialShown() const;

    eng::Ref<eng::ui::Text> m_ScoreText;
    eng::Ref<eng::ui::Text> m_BestScoreText;
    eng::Ref<eng::GameObject> m_Tutorial;

private:
    eng::Ref<ScoreChallenge> m_Mode;
    int m_Score = 0;
    int m_BestScore = 0;
};

// The result screen of an endless challenge after a lost run that scored: the run's score and
// the best, a revive for coins that goes on with the score kept (the coin shop opens when the
// coins are too few), and a skip that starts again from 0. Coming back from the coin shop it
// shows what it showed before; the game stands still while the shop is open.
class ScoreChallengeResult : public GState {
    INKFROG_COMPONENT(ScoreChallengeResult, GState)
public:
    static constexpr const char* PRICE_TEXT_PREFIX = "-";

    static void Reflect(eng::TypeBuilder<ScoreChallengeResult>& t);

    void Awake() override;
    void Enter(const std::string& stateName) override;
    void Exit(const std::string& stateName) override;

    void OnButtonRevive();
    void Revive();
    void OnButtonSkip();
    void OpenShop();
    void OnButtonHome();

    eng::Ref<eng::GameObject> m_Overlay;
    eng::Ref<eng::ui::Text> m_PriceText;
    eng::Ref<eng::ui::Text> m_ScoreText;
    eng::Ref<eng::ui::Text> m_BestScoreText;
    eng::Event<> m_OnRevive;

private:
    eng::Ref<ScoreChallenge> m_Mode;
};

// A challenge's own copy of one of the screens above, under the name its template gives it
// ("FlipMode::Game"): it reads the same fields and answers the same calls, and reports that name
// as its type like any other component.
template <class Screen, const char* Name>
class ChallengeScreen final : public Screen {
public:
    static constexpr const char* kTypeName = Name;
    using ReflectBase = Screen;
    const char* TypeName() const override { return Name; }
};

// Registers a challenge's play and result screens under the names its template uses.
template <const char* GameName, const char* ResultName>
bool RegisterChallengeScreens()
{
    return eng::RegisterComponent<ChallengeScreen<ScoreChallengeGame, GameName>>(GameName) &&
           eng::RegisterComponent<ChallengeScreen<ScoreChallengeResult, ResultName>>(ResultName);
}
