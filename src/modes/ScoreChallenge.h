#pragma once

#include "modes/Mode.h"
#include "platform/core/Event.h"
#include "platform/core/Reflection.h"

class PlayerData;

// What makes one score challenge its own in the player record and at the revive.
struct ScoreChallengeRules {
    // The record's field for the challenge's best score (and so the key it is saved under).
    int PlayerData::*bestScore;
    int revivePrice; // coins
    // The score a revive carries into the next run: it outlives the mode object, which is made
    // afresh for every run.
    int& reviveScore;
};

// What the two endless challenges (Catch Them All and Flip) share: a score that grows during a
// run, the best score kept in the player record, one loss per run, and a revive that carries the
// score of a lost run into the next one. Each challenge hands over its rules when it is made.
//
// The template wires the events: m_OnScoreChanged, m_OnBestScoreChanged, m_OnEngagement and
// m_OnLose to the play screen, and the result screen's m_OnRevive to OnRevive.
class ScoreChallenge : public Mode {
    INKFROG_COMPONENT(ScoreChallenge, Mode)
public:
    using ScoreEvent = eng::Event<int>;

    static void Reflect(eng::TypeBuilder<ScoreChallenge>& t);

    explicit ScoreChallenge(const ScoreChallengeRules& rules) : m_Rules(rules) {}

    int Score() const { return m_Score; }
    int BestScore() const { return m_BestScore; }
    void AddScore(int amount) { SetScore(m_Score + amount, false); }
    // Stores and announces a new score (always when `force`), and a new best when it beats it.
    void SetScore(int score, bool force);
    // Ends the run once: ignored while the level restarts, after completion and when already lost.
    void Lose();
    bool isLosing() const { return m_IsLosing; }
    // The lost run's score goes on in the next run.
    void OnRevive() { m_Rules.reviveScore = m_Score; }

    // The best score of this challenge as the player record keeps it.
    int StoredBestScore() const;
    void StoreBestScore(int best);
    // Coins a revive costs.
    int RevivePrice() const { return m_Rules.revivePrice; }
    // The result screen of a lost run opens (not when it comes back from the coin shop).
    virtual void OnResultOpened() {}

    // The start of a run: the revived score (then forgotten), the stored best, and the
    // simulation running at once. A score challenge sells no hint.
    void Ready(bool isShowHint) override;

    ScoreEvent m_OnScoreChanged;
    ScoreEvent m_OnBestScoreChanged;
    eng::Event<> m_OnEngagement;
    eng::Event<> m_OnLose;

protected:
    int m_Score = 0;
    int m_BestScore = 0;
    bool m_IsLosing = false;

private:
    ScoreChallengeRules m_Rules;
};
