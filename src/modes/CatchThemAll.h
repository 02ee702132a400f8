#pragma once

#include <vector>

#include "modes/ScoreChallenge.h"
#include "platform/core/Object.h"

class DragableLeaf;
class Glass;
class Pipe;
namespace eng {
class GameObject;
}

// Catch Them All: the frog rides a leaf that the player drags left and right; candy falls one
// drop at a time from a spout picked at random, faster and faster. A drop caught in the frog's
// mouth scores a point and pays coins; a drop that reaches the floor ends the run. Nothing is
// drawn. The first drop falls a second after the leaf first moves.
class CatchThemAll : public ScoreChallenge {
    INKFROG_COMPONENT(CatchThemAll, ScoreChallenge)
public:
    // The spawn schedule, in frames.
    static constexpr int TICK_DELAY = 60;
    static constexpr int TICK_TO_SPAWN_WATER = 60;
    static constexpr int MIN_TICK_TO_SPAWN = 10;
    static constexpr int TICK_TO_DECREASE_TICK_TO_SPAWN = 100;
    // Coins per catch: COIN_STEP for every SCORE_STEP points scored, counting the first.
    static constexpr int COIN_STEP = 2;
    static constexpr int SCORE_STEP = 10;

    // Coins for one revive.
    static constexpr int REVIVE = 100;

    static void Reflect(eng::TypeBuilder<CatchThemAll>& t);

    CatchThemAll();

    void OnInitialized() override;
    void OnItemSpawned(Item* item) override;
    eModeResult OnUpdate() override;
    void OnTearDown() override;
    void OnResultOpened() override;

    // A drop reached the floor.
    void HotItem_onContact(eng::GameObject* other);
    // Coins a catch pays at `score` (the score after the catch).
    static int CoinsForScore(int score) { return COIN_STEP * (score / SCORE_STEP + 1); }
    int CalculateCoin() const { return CoinsForScore(m_Score); }
    // Coins paid during the run: shown on the coin panel at once, stored in the record when the
    // result screen opens (or when the run is left some other way).
    void IncreaseCoin(int amount);
    int pendingCoins() const { return m_PendingCoins; }

    // The frames between two drops now.
    int tickToSpawn() const { return tickToSpawnWater; }
    bool isStarted() const { return m_IsStarted; }
    const std::vector<eng::Ref<Pipe>>& pipes() const { return m_Pipes; }
    Glass* glass() const { return m_Glass.Get(); }
    DragableLeaf* leaf() const { return m_Leaf.Get(); }

    static inline int s_ReviveScore = 0;

private:
    void SeatFrogOnLeaf();
    void CreditPendingCoins();

    std::vector<eng::Ref<Pipe>> m_Pipes;
    eng::Ref<Glass> m_Glass;
    eng::Ref<DragableLeaf> m_Leaf;
    bool m_IsStarted = false;
    int m_PendingCoins = 0;

    int tick = 0;
    int tickDelay = TICK_DELAY;
    int tickToSpawnWater = TICK_TO_SPAWN_WATER;
    int minTickToSpawn = MIN_TICK_TO_SPAWN;
    int tickToDecreaseTickToSpawn = TICK_TO_DECREASE_TICK_TO_SPAWN;
};
