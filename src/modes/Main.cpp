/*
 * Collects a level's pipes and frogs as they load, then judges the running attempt and returns
 * progress, a win or a loss. OnSimulationStarted starts the countdown, opens the pipes and clears
 * the remembered fills that OnUpdate later compares against. The countdown advances from TickStep
 * and OnUpdate alike, and both go through CountFrame so that a frame is added once. The outcome
 * reaches the play screen through m_GameState, which is checked at each use, so the rules also run
 * without a screen.
 */
#include "modes/Main.h"

#include <algorithm>

#include "drawing/DrawController.h"
#include "level/Glass.h"
#include "level/LevelController.h"
#include "level/Metadata.h"
#include "level/Pipe.h"
#include "level/WaterDrop.h"
#include "modes/GameController.h"
#include "modes/MainModeGame.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"

INKFROG_REGISTER_COMPONENT(Main)

void Main::Reflect(eng::TypeBuilder<Main>& t)
{
    t.Field("m_GameState", &Main::m_GameState);
    t.Method("OnHome", &Main::OnHome);
    t.Method("OnRetry", &Main::OnRetry);
    t.Method("OnNext", &Main::OnNext);
}

void Main::SetGameState(MainMode::Game* state) { m_GameState = state; }

// ---- The level as it loads ---------------------------------------------------------------------

void Main::OnItemSpawned(Item* item)
{
    // Items that are neither a pipe nor a frog are left out; the rules below look at these two
    // lists alone.
    if (auto* pipe = dynamic_cast<Pipe*>(item)) pipes.emplace_back(pipe);
    else if (auto* glass = dynamic_cast<Glass*>(item)) glasses.emplace_back(glass);
}

void Main::OnDeserialized()
{
    // The first level teaches drawing: the hand traces the solution.
    if (GameController::Instance()->level() == 1) DrawController::Instance()->ShowTutorial();
}

void Main::Ready(bool isShowHint)
{
    m_SimulationMaxDuration = SIM_MAX_DURATION;
    m_SimulationMinResetDuration = SIM_MIN_RESET_DURATION;
    if (DrawController::Instance()->isTutorial() || isShowHint) {
        // A hint given here uses up the attempt's hint: OnHintShow switches the hint button off so
        // that no second one can be bought.
        GameController::Instance()->ShowHint();
        if (MainMode::Game* screen = m_GameState.Get()) screen->OnHintShow();
    }
}

void Main::ShowHint() { DrawController::Instance()->Hint(); }

void Main::OnPreSimulationStarted()
{
    for (auto& ref : glasses)
        if (Glass* glass = ref.Get()) glass->OnStartDrawing();
}

void Main::OnSimulationStarted()
{
    // No hint can be bought once candy flows.
    if (MainMode::Game* screen = m_GameState.Get()) screen->OnHintShow();
    m_IsSimulated = true;
    // The restart also marks the current frame as counted, so the countdown's first time comes
    // from the next frame.
    ResetSimulationTimer();
    for (auto& ref : pipes)
        if (Pipe* pipe = ref.Get()) pipe->Open();
    // Starting from zero makes a frog's first candy register as a change.
    lastGlassesVolume.assign(glasses.size(), 0.0f);
}

// ---- The rules, every frame ------------------------------------------------------------------------

void Main::CountFrame()
{
    // The frame number is the guard: if TickStep has already counted frame 101, the call from
    // OnUpdate in frame 101 adds nothing.
    if (!m_IsSimulated || eng::Time::frameCount <= m_SimulationCountedFrame) return;
    m_SimulationCountedFrame = eng::Time::frameCount;
    m_SimulationElapsed += eng::Time::deltaTime;
}

void Main::TickStep()
{
    CountFrame();
    Mode::TickStep();
}

// The order of the verdicts matters. A fallen frog loses even if the others smile, and a win is
// tested before the candy check, so a last drop that fills the last frog still wins. A level
// without frogs can end only by the countdown.
eModeResult Main::OnUpdate()
{
    CountFrame();
    if (!glasses.empty()) {
        isGlassVolumeChanged = false;
        size_t simulatedFrogs = 0;
        bool allSmiling = true;
        if (lastGlassesVolume.size() != glasses.size()) lastGlassesVolume.resize(glasses.size(), 0.0f);
        for (size_t i = 0; i < glasses.size(); ++i) {
            Glass* glass = glasses[i].Get();
            // A frog gone from the level is out of play like one that fell.
            if (!glass) {
                // The missing frog is also not counted in simulatedFrogs, so the totals differ
                // below and the attempt is lost as a fall.
                allSmiling = false;
                continue;
            }
            // A frog's body is switched off when it falls below the play area.
            const eng::Rigidbody2D* body = glass->body();
            // A frog without a body counts as still in play.
            if (!body || body->simulated()) ++simulatedFrogs;
            allSmiling = allSmiling && glass->isSmiling();
            const float volume = glass->Volume();
            // The exact comparison is deliberate in effect: a fill that drops counts as a change
            // just like one that rises.
            if (lastGlassesVolume[i] != volume) {
                isGlassVolumeChanged = true;
                lastGlassesVolume[i] = volume;
                TryToResetSimulationTimer();
            }
        }

        isAllPipeEmpty = true;
        for (auto& ref : pipes) {
            Pipe* pipe = ref.Get();
            if (pipe && pipe->waterCounter() > 0) {
                isAllPipeEmpty = false;
                TryToResetSimulationTimer();
            }
        }

        if (simulatedFrogs != glasses.size()) return Lose(LossReason::FrogFell);
        if (allSmiling) return eModeResult::Completed;
        if (WaterDrop::Count() == 0 && isAllPipeEmpty) return Lose(LossReason::OutOfCandy);
    }
    // The countdown ran out with candy lying around: none of it is coming to the frogs.
    if (m_IsSimulated && m_SimulationMaxDuration - m_SimulationElapsed < 0.0f)
        return Lose(LossReason::OutOfCandy);
    return eModeResult::Progress;
}

float Main::SimulationTime() const { return m_IsSimulated ? m_SimulationElapsed : 0.0f; }

void Main::TryToResetSimulationTimer()
{
    // With 1.5 s gone, 3.5 s are left and the countdown goes back to 5 s. With 2.5 s gone, only
    // 2.5 s are left, so it runs on to the end whatever still moves.
    if (TimeRemaining() > m_SimulationMinResetDuration) ResetSimulationTimer();
}

void Main::ResetSimulationTimer()
{
    m_SimulationElapsed = 0.0f;
    m_SimulationCountedFrame = eng::Time::frameCount;
}

// ---- Stars and the end ---------------------------------------------------------------------------------

int Main::StarsForInk(float ink, float inkUsed)
{
    // Written as a negated test so that a NaN budget also ends here instead of reaching the
    // division.
    if (!(ink > 0.0f)) return 1;
    const float left = std::max(0.0f, ink - inkUsed);
    const float r = left / ink;
    // Both limits are strict. Of a budget of 30, using 9 leaves 0.7 and earns 3 stars, using 15
    // leaves 0.5 and earns 2, and using 24 leaves 0.2 and earns 1.
    if (r > TWO_STAR_PERCENT_THRESHOLD) return 3;
    if (r > ONE_STAR_PERCENT_THRESHOLD) return 2;
    return 1;
}

int Main::GetStarReceived()
{
    LevelController* levels = LevelController::Instance();
    const Metadata* metadata = levels ? levels->metadata() : nullptr;
    // Without level data the budget is 0, which StarsForInk turns into 1 star.
    const float ink = metadata ? metadata->data.ink : 0.0f;
    return StarsForInk(ink, DrawController::Instance()->InkUsed());
}

void Main::OnCompleted()
{
    if (MainMode::Game* screen = m_GameState.Get()) screen->Complete(GetStarReceived());
}

void Main::ShowLoss(LossReason reason)
{
    if (MainMode::Game* screen = m_GameState.Get()) screen->ShowLoss(reason);
}

void Main::OnHome() { GameController::Instance()->Home(); }
void Main::OnRetry() { GameController::Instance()->Retry(); }
void Main::OnNext() { GameController::Instance()->Next(); }
