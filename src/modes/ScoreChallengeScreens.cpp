/*
 * Shows an endless challenge while it runs and after it is lost. The mode's events bring both
 * scores to the play screen, which keeps copies and, on a loss, stores a new best before it moves
 * on. The result screen reads the scores from the mode instead, and leads to a retry, with or
 * without a revive, to home, or to the coin shop and back.
 */
#include "modes/ScoreChallengeScreens.h"

#include "economy/PlayerData.h"
#include "modes/GameController.h"
#include "modes/ScoreChallenge.h"
#include "modes/ScreenParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

INKFROG_REGISTER_COMPONENT(ScoreChallengeGame)
INKFROG_REGISTER_COMPONENT(ScoreChallengeResult)

using ScreenParts::SetActive;
using ScreenParts::SetNumber;

// ---- Play screen ---------------------------------------------------------------------------------

void ScoreChallengeGame::Reflect(eng::TypeBuilder<ScoreChallengeGame>& t)
{
    t.Field("m_ScoreText", &ScoreChallengeGame::m_ScoreText);
    t.Field("m_BestScoreText", &ScoreChallengeGame::m_BestScoreText);
    t.Field("m_Tutorial", &ScoreChallengeGame::m_Tutorial);
    t.Method("OnScoreChange", &ScoreChallengeGame::OnScoreChange);
    t.Method("OnBestScoreChange", &ScoreChallengeGame::OnBestScoreChange);
    t.Method("OnEngagement", &ScoreChallengeGame::OnEngagement);
    t.Method("OnLost", &ScoreChallengeGame::OnLost);
    t.Method("OnHomeButton", &ScoreChallengeGame::OnHomeButton);
    t.Method("OnRetryButton", &ScoreChallengeGame::OnRetryButton);
}

void ScoreChallengeGame::Awake() { m_Mode = gameObject().GetComponentInParent<ScoreChallenge>(); }

bool ScoreChallengeGame::isTutorialShown() const { return m_Tutorial && m_Tutorial->activeSelf(); }

void ScoreChallengeGame::Enter(const std::string& stateName)
{
    (void)stateName;
    SetActive(m_Tutorial, true);
}

void ScoreChallengeGame::Exit(const std::string& stateName)
{
    (void)stateName;
    // The level is switched off whichever screen comes next.
    GameController::Instance()->SetLevelActive(false);
}

void ScoreChallengeGame::OnScoreChange(int score)
{
    m_Score = score;
    SetNumber(m_ScoreText, score);
}

void ScoreChallengeGame::OnBestScoreChange(int best)
{
    m_BestScore = best;
    SetNumber(m_BestScoreText, best);
}

void ScoreChallengeGame::OnEngagement() { SetActive(m_Tutorial, false); }

void ScoreChallengeGame::OnLost()
{
    // Compared with the record, because the mode's own best has already risen during the run. With
    // 12 stored, a best of 12 writes nothing and 15 is saved. This comes before the restart, as
    // the next run reads its best from the record.
    if (ScoreChallenge* mode = m_Mode.Get(); mode && m_BestScore > mode->StoredBestScore()) {
        mode->StoreBestScore(m_BestScore);
        PlayerData::Current().Save();
    }
    if (m_Score <= 0) GameController::Instance()->Retry();
    else LoadState("Result");
}

void ScoreChallengeGame::OnHomeButton() { GameController::Instance()->Home(); }
void ScoreChallengeGame::OnRetryButton() { GameController::Instance()->Retry(); }

// ---- Result screen -------------------------------------------------------------------------------

void ScoreChallengeResult::Reflect(eng::TypeBuilder<ScoreChallengeResult>& t)
{
    t.Field("m_Overlay", &ScoreChallengeResult::m_Overlay);
    t.Field("m_PriceText", &ScoreChallengeResult::m_PriceText);
    t.Field("m_ScoreText", &ScoreChallengeResult::m_ScoreText);
    t.Field("m_BestScoreText", &ScoreChallengeResult::m_BestScoreText);
    t.Field("m_OnRevive", &ScoreChallengeResult::m_OnRevive);
    t.Method("OnButtonRevive", &ScoreChallengeResult::OnButtonRevive);
    t.Method("OnButtonSkip", &ScoreChallengeResult::OnButtonSkip);
    t.Method("OpenShop", &ScoreChallengeResult::OpenShop);
    t.Method("OnButtonHome", &ScoreChallengeResult::OnButtonHome);
}

void ScoreChallengeResult::Awake()
{
    m_Mode = gameObject().GetComponentInParent<ScoreChallenge>();
    // A price of 100 is shown as "-100"; without a mode the text is "-0".
    const int price = m_Mode ? m_Mode->RevivePrice() : 0;
    if (eng::ui::Text* t = m_PriceText.Get()) t->SetText(PRICE_TEXT_PREFIX + std::to_string(price));
}

void ScoreChallengeResult::Enter(const std::string& stateName)
{
    // Here the name is the screen being left. Coming back from the coin shop only restarts the
    // clock and shows the overlay, so OnResultOpened isn't called again for the same loss.
    if (stateName == ScreenParts::SHOP_COIN) {
        eng::Time::timeScale = 1.0f;
        SetActive(m_Overlay, true);
        return;
    }
    ScoreChallenge* mode = m_Mode.Get();
    if (!mode) return;
    mode->OnResultOpened();
    SetNumber(m_ScoreText, mode->Score());
    SetNumber(m_BestScoreText, mode->BestScore());
}

void ScoreChallengeResult::Exit(const std::string& stateName)
{
    // Here the name is the screen to come. Time stops for the coin shop alone, because only a
    // return from there sets it running again in Enter.
    if (stateName != ScreenParts::SHOP_COIN) return;
    eng::Time::timeScale = 0.0f;
    SetActive(m_Overlay, false);
}

void ScoreChallengeResult::OnButtonRevive()
{
    GameController* controller = GameController::Instance();
    ScoreChallenge* mode = m_Mode.Get();
    // A second press while the level restarts must not take the coins again.
    if (controller->isRetrying() || !mode) return;
    PlayerData& record = PlayerData::Current();
    // Exactly enough coins will do: at a price of 100, a player with 100 pays and keeps 0, while
    // one with 99 is sent to the shop and charged nothing.
    if (record.coins < mode->RevivePrice()) {
        OpenShop();
        return;
    }
    record.coins -= mode->RevivePrice();
    record.Save();
    Revive();
}

void ScoreChallengeResult::Revive()
{
    // Invoked before Retry: the handler, OnRevive on the mode, puts the score where the next run's
    // Ready picks it up.
    m_OnRevive.Invoke();
    GameController::Instance()->Retry();
}

// Without m_OnRevive the carried score stays at the 0 that Ready left, so the next run starts from
// nothing.
void ScoreChallengeResult::OnButtonSkip() { GameController::Instance()->Retry(); }
void ScoreChallengeResult::OpenShop() { LoadState(ScreenParts::SHOP_COIN); }
void ScoreChallengeResult::OnButtonHome() { GameController::Instance()->Home(); }
