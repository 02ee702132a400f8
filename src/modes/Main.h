#pragma once

#include <cstdint>
#include <vector>

#include "modes/Mode.h"
#include "platform/core/Object.h"

class Glass;
class Pipe;
namespace MainMode {
class Game;
}

// The rules of the main levels. Once the simulation runs, the level is won when every frog smiles
// at the same moment, and lost when a frog falls out of play, when the candy has run out without
// filling every frog, or when the countdown runs out. Candy still to come pins the countdown at
// its full length; a change in a frog's fill restarts it while more than the reset margin is
// left. Stars are earned by the share of ink left over.
class Main : public Mode {
    INKFROG_COMPONENT(Main, Mode)
public:
    static constexpr float SIM_MAX_DURATION = 5.0f;
    static constexpr float SIM_MIN_RESET_DURATION = 3.0f;
    static constexpr float TWO_STAR_PERCENT_THRESHOLD = 2.0f / 3.0f;
    static constexpr float ONE_STAR_PERCENT_THRESHOLD = 1.0f / 3.0f;

    static void Reflect(eng::TypeBuilder<Main>& t);

    // Stars for a win with `inkUsed` of a budget of `ink`: 3 above two thirds left, 2 above one
    // third, else 1. A level without a budget earns 1 star rather than dividing by zero.
    static int StarsForInk(float ink, float inkUsed);

    void Ready(bool isShowHint) override;
    void OnDeserialized() override;
    void OnItemSpawned(Item* item) override;
    eModeResult OnUpdate() override;
    void OnPreSimulationStarted() override;
    void OnSimulationStarted() override;
    int GetStarReceived() override;
    void OnCompleted() override;
    std::optional<LossReason> lossReason() const override { return m_LossReason; }
    void ShowLoss(LossReason reason) override;
    void ShowHint() override;
    // The countdown runs every frame, whether or not the rules are asked that frame.
    void TickStep() override;

    // Restarts the countdown if more than the reset margin is left.
    void TryToResetSimulationTimer();
    // The last seconds of the countdown: the play screen shows them.
    bool IsUnderStimulationMin() const { return TimeRemaining() <= m_SimulationMinResetDuration; }
    void ResetSimulationTimer();

    // For the buttons of the mode's screens.
    void OnHome();
    void OnRetry();
    void OnNext();

    bool IsAllPipeEmpty() const { return isAllPipeEmpty; }
    bool IsGlassVolumeChanged() const { return isGlassVolumeChanged; }
    bool isSimulated() const { return m_IsSimulated; }
    float SimulationTime() const;
    float TimeRemaining() const { return m_SimulationMaxDuration - SimulationTime(); }

    MainMode::Game* gameState() const { return m_GameState.Get(); }
    void SetGameState(MainMode::Game* state);
    const std::vector<eng::Ref<Pipe>>& Pipes() const { return pipes; }
    const std::vector<eng::Ref<Glass>>& Glasses() const { return glasses; }

private:
    eModeResult Lose(LossReason reason)
    {
        m_LossReason = reason;
        return eModeResult::Failed;
    }
    std::optional<LossReason> m_LossReason;

    eng::Ref<MainMode::Game> m_GameState;
    std::vector<eng::Ref<Pipe>> pipes;
    std::vector<eng::Ref<Glass>> glasses;
    std::vector<float> lastGlassesVolume;
    bool isAllPipeEmpty = false;
    bool isGlassVolumeChanged = false;
    // The countdown's seconds, added frame by frame rather than read off the game clock: the
    // clock is a float that coarsens as the game runs on, which would move the moment a level is
    // given up by a frame depending on how long the game has been going.
    float m_SimulationElapsed = 0.0f;     // seconds since the countdown last started over
    int64_t m_SimulationCountedFrame = 0; // the last frame added to it
    // Adds this frame to the countdown, once, whichever asks first (the rules or the frame).
    void CountFrame();
    float m_SimulationMinResetDuration = SIM_MIN_RESET_DURATION;
    bool m_IsSimulated = false;
    float m_SimulationMaxDuration = SIM_MAX_DURATION;
};
