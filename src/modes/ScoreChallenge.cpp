/*
 * Keeps the score of one run: Ready opens it, SetScore takes each change and announces it through
 * events, and Lose ends it. A new best rises here in memory and reaches the player record through
 * StoreBestScore.
 */
#include "modes/ScoreChallenge.h"

#include "economy/PlayerData.h"
#include "modes/GameController.h"

INKFROG_REGISTER_COMPONENT(ScoreChallenge)

void ScoreChallenge::Reflect(eng::TypeBuilder<ScoreChallenge>& t)
{
    t.Field("m_OnScoreChanged", &ScoreChallenge::m_OnScoreChanged);
    t.Field("m_OnBestScoreChanged", &ScoreChallenge::m_OnBestScoreChanged);
    t.Field("m_OnEngagement", &ScoreChallenge::m_OnEngagement);
    t.Field("m_OnLose", &ScoreChallenge::m_OnLose);
    t.Method("OnRevive", &ScoreChallenge::OnRevive);
}

void ScoreChallenge::Ready(bool isShowHint)
{
    (void)isShowHint;
    const int score = m_Rules.reviveScore;
    // Cleared once read, since this value outlives the mode and would otherwise start the
    // following run too.
    m_Rules.reviveScore = 0;
    // Loaded before SetScore compares with it; against a best of 0, a revived 7 would be announced
    // as a new best.
    m_BestScore = StoredBestScore();
    m_OnBestScoreChanged.Invoke(m_BestScore);
    SetScore(score, true);
    GameController::Instance()->StartSimulation();
}

void ScoreChallenge::SetScore(int score, bool force)
{
    if (force || score != m_Score) {
        m_Score = score;
        m_OnScoreChanged.Invoke(score);
    }
    if (score > m_BestScore) {
        m_BestScore = score;
        m_OnBestScoreChanged.Invoke(score);
    }
}

void ScoreChallenge::Lose()
{
    GameController* controller = GameController::Instance();
    if (controller->isRetrying() || controller->isCompleted() || m_IsLosing) return;
    // Set before the event, so a handler that calls Lose again is ignored.
    m_IsLosing = true;
    m_OnLose.Invoke();
}

int ScoreChallenge::StoredBestScore() const { return PlayerData::Current().*m_Rules.bestScore; }
void ScoreChallenge::StoreBestScore(int best) { PlayerData::Current().*m_Rules.bestScore = best; }
