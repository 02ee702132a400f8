/*
 * Follows single attempts at a level through the controller: starting, pre-simulation, simulation,
 * outcome, and tearing down. The mode being played is a probe whose outcome a test sets by hand
 * and whose hooks write to a shared journal, so the order and number of calls can be compared as
 * text. Nothing here ticks the controller by itself; a test calls Tick directly or through
 * TickedFrames, and an outcome has no effect before that. Strokes, sounds, the camera and the
 * thumbnail capture are checked through the same start and tear-down cycle.
 */
#include <algorithm>
#include <map>
#include <string>

#include "ModesFixture.h"
#include "drawing/DrawController.h"
#include "drawing/Line.h"
#include "frame/Sounds.h"
#include "level/Metadata.h"
#include "platform/audio/Audio.h"

namespace modestest {
namespace {

// One play screen named "Game" is both the first state and the whole state list, so the mode's own
// manager enters it on its first frame. That entry is the "Game.Enter()" line in the journal.
constexpr const char* kProbeModeTemplate = R"({
  "name": "Probe",
  "components": [ { "type": "ProbeMode", "m_FirstState": "Game", "m_States": ["Game"] } ],
  "children": [ { "name": "Game", "components": [ { "type": "ProbeScreen" } ] } ] })";

// A level with its budget and one spout, in that order.
constexpr const char* kProbeLevel =
    R"(Metadata|0 0 0 1 1|{"ink":6,"hints":[{"position":{"x":0,"y":0,"z":0},"rotation":0,"points":[{"x":0,"y":0},{"x":1,"y":0}]}]}|)"
    R"(Pipe|-3 6 0 1 1|{"direction":2,"velocity":3.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":5})";

// A controller with a two-level game named "Probe". No attempt is running after SetUp; a test
// starts its own.
class AttemptTest : public ModesTest {
protected:
    void SetUp() override
    {
        ModesTest::SetUp();
        UseOwnAssets({"Items", "Sprites", "Cosmetics", "Animators", "Prefabs"});
        WriteAsset("Levels/Main/count", "3");
        WriteAsset("Modes/Probe.json", kProbeModeTemplate);
        // Only level_2 gets a file, which is why the tests start the game at level 2.
        WriteAsset("Levels/Probe/count", "2");
        WriteAsset("Levels/Probe/level_2", kProbeLevel);
        MakeController();
        // The listener just counts. It does not start a new attempt, so a test that wants one
        // tears down and starts again by hand.
        retryId = controller->retry().AddListener([this] { ++retries; });
    }

    // The cast relies on the Probe template, whose root carries a ProbeMode. Between attempts the
    // controller has no mode and this gives null.
    ProbeMode* mode() const { return static_cast<ProbeMode*>(controller->gameMode()); }
    // Ticks the controller once per frame, as the game screen does.
    void TickedFrames(int n)
    {
        // The world moves before the controller polls, so an outcome set before the call is seen
        // at the end of the first round.
        for (int i = 0; i < n; ++i) {
            Frame();
            controller->Tick();
        }
    }
    size_t JournalCount(const std::string& entry) const { return size_t(std::count(g_Journal.begin(), g_Journal.end(), entry)); }

    int retries = 0;
    int retryId = 0;
};

TEST_F(AttemptTest, HooksOfOneAttemptComeInOrderAndEachSimulationStartActsOnce)
{
    controller->StartGame("Probe", 2, false);
    ASSERT_NE(mode(), nullptr);
    EXPECT_EQ(controller->level(), 2);
    // The items live under the mode's level root.
    ASSERT_NE(mode()->levelTransform(), nullptr);
    // The two children are the Metadata and Pipe items of kProbeLevel.
    EXPECT_EQ(mode()->levelTransform()->childCount(), 2);
    EXPECT_EQ(controller->LevelRoot(), mode()->levelTransform()) << "the level loads under the mode";

    Frame(); // the mode's own manager starts and enters its play screen
    controller->StartPreSimulation();
    // Both starts are called twice on purpose; the journal at the end must hold a single entry for
    // either.
    controller->StartPreSimulation();
    EXPECT_TRUE(controller->isPreSimulated());
    EXPECT_FALSE(controller->isSimulated());
    controller->StartSimulation();
    controller->StartSimulation();
    mode()->outcome = eModeResult::Completed;
    // The first of the three ticks reads the outcome and the other two must leave the mode alone,
    // hence a single update.
    TickedFrames(3);
    EXPECT_EQ(mode()->updates, 1) << "no poll after the outcome";
    EXPECT_TRUE(controller->isCompleted());
    EXPECT_TRUE(controller->isFinished());
    EXPECT_EQ(retries, 0);

    // Keeps hold of the mode past TearDown without keeping it alive. The controller drops its
    // pointer at once, but the object is gone only after the next frame.
    eng::Ref<Mode> old = controller->gameMode();
    controller->TearDown();
    EXPECT_EQ(controller->gameMode(), nullptr);
    Frame();
    EXPECT_EQ(old.Get(), nullptr) << "the mode object, with its screens and items, is destroyed";

    // Items are reported in file order, before OnDeserialized, and the play screen is entered
    // after Ready because its manager waits for the first frame. "disabled" is the draw mode the
    // probe found when it heard of the win.
    const std::vector<std::string> expected = {"Awake",          "OnInitialized",          "OnItemSpawned(Metadata)",
                                               "OnItemSpawned(Pipe)", "OnDeserialized",     "Ready(false)",
                                               "Game.Enter()",   "OnPreSimulationStarted", "OnSimulationStarted",
                                               "OnCompleted(disabled)", "OnTearDown"};
    EXPECT_EQ(g_Journal, expected);
}

TEST_F(AttemptTest, WithoutASimulationTheModeIsNeverPolled)
{
    controller->StartGame("Probe", 2, false);
    mode()->outcome = eModeResult::Failed;
    controller->StartPreSimulation(); // a stroke began but never ended
    // The failure has been set from the start, so 120 ticks without an update show that it is the
    // missing simulation that holds the poll back.
    TickedFrames(120);
    EXPECT_EQ(mode()->updates, 0);
    EXPECT_FALSE(controller->isFinished());
    EXPECT_EQ(retries, 0);
}

TEST_F(AttemptTest, AFailureRestartsOnceEvenWithARetryPressedInTheSameFrame)
{
    controller->StartGame("Probe", 2, false);
    controller->StartSimulation();
    mode()->outcome = eModeResult::Failed;
    controller->Tick();
    // The tick has already asked for a restart, so this second request in the same attempt must be
    // swallowed: one retry, not two.
    controller->Retry(); // the retry button in the same frame
    TickedFrames(5);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(mode()->updates, 1);
    EXPECT_TRUE(controller->isFinished());
    EXPECT_FALSE(controller->isCompleted());
    EXPECT_EQ(JournalCount("OnCompleted(disabled)"), 0u);

    // The next attempt starts with fresh flags and may restart again.
    controller->TearDown();
    controller->StartGame("Probe", 2, false);
    EXPECT_FALSE(controller->isRetrying());
    EXPECT_FALSE(controller->isFinished());
    EXPECT_FALSE(controller->isSimulated());
    EXPECT_FALSE(controller->isPreSimulated());
    // No simulation has started in this attempt, and a retry is accepted all the same. The counter
    // goes from 1 to 2.
    controller->Retry();
    EXPECT_EQ(retries, 2);
}

TEST_F(AttemptTest, TheFirstStrokeDrivesTheSimulationAndAWinFinishesTheStrokeStillHeld)
{
    controller->StartGame("Probe", 2, false);
    Frame();
    // First stroke: its start begins the pre-simulation, its end starts the simulation.
    Press({-2, 0});
    MoveTo({-1.5f, 0});
    MoveTo({-1, 0});
    EXPECT_TRUE(controller->isPreSimulated());
    EXPECT_FALSE(controller->isSimulated());
    Release();
    EXPECT_TRUE(controller->isSimulated());
    // A second stroke calls nothing more, and is still held when the level is won.
    Press({-2, -2});
    MoveTo({-1.5f, -2});
    MoveTo({-1, -2});
    ASSERT_NE(DrawController::Instance()->currentLine(), nullptr);
    // Set while the second stroke is still held, so the tick has to end that stroke itself before
    // it tells the mode.
    mode()->outcome = eModeResult::Completed;
    controller->Tick();

    EXPECT_EQ(JournalCount("OnPreSimulationStarted"), 1u);
    EXPECT_EQ(JournalCount("OnSimulationStarted"), 1u);
    EXPECT_EQ(JournalCount("OnCompleted(disabled)"), 1u) << "the stroke is finished and drawing disabled before the mode hears of the win: "
                                                         << ::testing::PrintToString(g_Journal);
    // The stroke cut short by the win is kept as a line, next to the one released normally.
    EXPECT_EQ(DrawController::Instance()->Lines().size(), 2u);
    // No stroke can begin afterwards.
    Release();
    Press({2, 2});
    MoveTo({3, 2});
    Release();
    EXPECT_EQ(DrawController::Instance()->Lines().size(), 2u);
    controller->TearDown();
}

TEST_F(AttemptTest, TheHintIsShownOncePerAttemptAndForgottenAtTheEnd)
{
    controller->StartGame("Probe", 2, false);
    controller->ShowHint();
    controller->ShowHint();
    EXPECT_TRUE(controller->isHintShown());
    EXPECT_EQ(JournalCount("ShowHint"), 1u);
    controller->TearDown();
    EXPECT_FALSE(controller->isHintShown());
    controller->StartGame("Probe", 2, false);
    controller->ShowHint();
    EXPECT_EQ(JournalCount("ShowHint"), 2u);
}

TEST_F(AttemptTest, TheStrokeTheHintTheWinAndTheLossAreEachHeardOnce)
{
    UseOwnAssets({"Audio"});
    Sounds* sounds = eng::GameObject::Create("Sounds")->AddComponent<Sounds>();
    sounds->Sfx_Line_Release = SoundClip::Load("Audio/line_release");
    sounds->Sfx_Hint = SoundClip::Load("Audio/hint");
    sounds->Sfx_Level_Win = SoundClip::Load("Audio/level_win");
    sounds->Sfx_Level_Fail = SoundClip::Load("Audio/level_fail");
    sounds->Sfx_Draw_Loop = SoundClip::Load("Audio/draw_loop");
    std::map<std::string, int> heard;
    // The listener is static and refers to the local map, so it is taken off again at the end of
    // the test.
    Sounds::OnPlayed = [&heard](const std::string& path) { ++heard[path]; };
    // A real (dummy) device, so that the pencil's scratch is a voice that can be watched.
    ASSERT_TRUE(eng::Audio::Init(true));

    controller->StartGame("Probe", 2, false);
    controller->ShowHint();
    controller->ShowHint();
    Frame();
    Press({-2, 0});
    MoveTo({-1.5f, 0});
    MoveTo({-1, 0});
    // Looking up the path adds it to the map with 0. The full comparison further down still holds,
    // because the release raises it to 1.
    EXPECT_EQ(heard["Audio/line_release"], 0) << "only the pencil is heard while the stroke is drawn";
    // The handle is fetched while the stroke is held, so that the same voice can be asked about
    // after the release.
    const eng::AudioVoice scratch = DrawController::Instance()->scratchVoice();
    EXPECT_TRUE(eng::Audio::IsPlaying(scratch)) << "the pencil scratches while the stroke grows";
    Release();
    EXPECT_FALSE(eng::Audio::IsPlaying(scratch)) << "and stops with the stroke";
    mode()->outcome = eModeResult::Completed;
    TickedFrames(5);
    // Comparing whole maps also rules out any sound that is not listed. The hint was asked for
    // twice and is heard once.
    EXPECT_EQ(heard, (std::map<std::string, int>{
                         {"Audio/hint", 1}, {"Audio/draw_loop", 1}, {"Audio/line_release", 1}, {"Audio/level_win", 1}}));
    eng::Audio::Init(false);
    controller->TearDown();

    heard.clear();
    controller->StartGame("Probe", 2, false);
    controller->StartSimulation();
    mode()->outcome = eModeResult::Failed;
    TickedFrames(5);
    // This loss gives no reason, and the general failure sound is expected.
    EXPECT_EQ(heard, (std::map<std::string, int>{{"Audio/level_fail", 1}}));
    Sounds::OnPlayed = nullptr;
}

// A loss that says why is shown with its own sound; the level restarts once the player has read it,
// and a retry left over from an attempt the player already left does nothing.
TEST_F(AttemptTest, ALossWithAReasonIsShownWithItsSoundBeforeTheRestart)
{
    UseOwnAssets({"Audio"});
    Sounds* sounds = eng::GameObject::Create("Sounds")->AddComponent<Sounds>();
    sounds->Sfx_Level_Fail = SoundClip::Load("Audio/level_fail");
    sounds->Sfx_Frog_Fall = SoundClip::Load("Audio/frog_fall");
    std::map<std::string, int> heard;
    Sounds::OnPlayed = [&heard](const std::string& path) { ++heard[path]; };
    // The length of the loss notice in frames. The checks below stay five frames clear of it on
    // both sides, so they do not depend on the exact frame of the restart.
    const int noticeFrames = int(GameController::LOSS_NOTICE_SECONDS / kFrame);
    struct Case {
        LossReason reason;
        const char* sound; // null: the frog is heard on its own
    } cases[] = {{LossReason::OutOfCandy, "Audio/level_fail"}, {LossReason::FrogFell, "Audio/frog_fall"}, {LossReason::FrogScared, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.reason));
        heard.clear();
        g_Journal.clear();
        retries = 0;
        controller->StartGame("Probe", 2, false);
        controller->StartSimulation();
        mode()->outcome = eModeResult::Failed;
        mode()->reason = c.reason;
        TickedFrames(noticeFrames - 5);
        EXPECT_EQ(JournalCount("ShowLoss(" + std::to_string(int(c.reason)) + ")"), 1u);
        EXPECT_EQ(mode()->updates, 1) << "the rules stop with the loss";
        EXPECT_EQ(DrawController::Instance()->currentDrawMode(), DrawMode::Disabled);
        EXPECT_EQ(retries, 0) << "not before the notice has been read";
        // Five frames short of the notice plus ten is five frames past it, so the restart falls
        // within this step.
        TickedFrames(10);
        EXPECT_EQ(retries, 1);
        std::map<std::string, int> expected;
        // For a scared frog the map stays empty, which means the controller must play nothing
        // itself.
        if (c.sound) expected[c.sound] = 1;
        EXPECT_EQ(heard, expected);
        controller->TearDown();
    }

    // Leaving during the notice: the next attempt is not restarted by the old one.
    controller->StartGame("Probe", 2, false);
    controller->StartSimulation();
    mode()->outcome = eModeResult::Failed;
    mode()->reason = LossReason::OutOfCandy;
    TickedFrames(5);
    // Taken during the notice, while the delayed retry is one of the running routines. TearDown
    // must lower the count by exactly that one.
    const size_t waiting = eng::World::Get().runningRoutineCount();
    controller->TearDown();
    EXPECT_EQ(eng::World::Get().runningRoutineCount(), waiting - 1) << "the old attempt's retry stops with it";
    controller->StartGame("Probe", 2, false);
    retries = 0;
    // Longer than a whole notice, so a retry left from the old attempt would have fired by now.
    TickedFrames(noticeFrames + 5);
    EXPECT_EQ(retries, 0);
    Sounds::OnPlayed = nullptr;
}

TEST_F(AttemptTest, TearingDownClearsCandyAndLines)
{
    controller->StartGame("Probe", 2, false);
    Frame();
    Press({-2, 0});
    MoveTo({-1, 0});
    Release();
    // This mode does not open the spouts by itself.
    for (Pipe* pipe : mode()->levelTransform()->gameObject().GetComponentsInChildren<Pipe>()) pipe->Open();
    Frames(10);
    // Candy and lines must exist first, or the zero counts after TearDown would prove nothing.
    ASSERT_GT(WaterDrop::Count(), 0);
    ASSERT_FALSE(DrawController::Instance()->Lines().empty());

    controller->TearDown();
    EXPECT_EQ(WaterDrop::Count(), 0);
    EXPECT_TRUE(DrawController::Instance()->Lines().empty());
    EXPECT_FALSE(DrawController::Instance()->enabled());
}

TEST_F(AttemptTest, HidingTheLevelMovesTheCameraAndShowingItGivesTheViewBack)
{
    camera->SetCullingMask(0x0F0Fu);
    camera->transform().SetPosition({1.5f, -2.0f});
    controller->SetLevelActive(false);
    EXPECT_FLOAT_EQ(camera->transform().localZ(), 0.0f);
    EXPECT_EQ(camera->cullingMask(), 0u) << "the level must not be drawn behind a shop";
    // Hiding twice must not store the hidden view over the saved one. If it did, showing the level
    // would bring back a mask of 0 instead of 0x0F0F.
    controller->SetLevelActive(false);
    controller->SetLevelActive(true);
    EXPECT_FLOAT_EQ(camera->transform().localZ(), -10.0f);
    EXPECT_EQ(camera->cullingMask(), 0x0F0Fu);
    EXPECT_EQ(camera->transform().position(), eng::Vec2(1.5f, -2.0f));
}

TEST_F(AttemptTest, CaptureStoresThePictureOfTheLevelPlayedBeforeCallingBack)
{
    std::vector<std::string> calls;
    std::function<void()> deliver;
    // Keeps the callback instead of running it, so the test decides when the picture counts as
    // stored.
    GameController::SetThumbnailCapture([&](int level, const std::string& prefix, std::function<void()> done) {
        calls.push_back(prefix + std::to_string(level));
        deliver = std::move(done);
    });
    controller->StartGame("Probe", 2, false);
    bool called = false;
    controller->Capture([&] { called = true; });
    // The prefix "thumbs_" joined with level 2, the level being played.
    EXPECT_EQ(calls, std::vector<std::string>{"thumbs_2"});
    EXPECT_FALSE(called) << "the callback waits for the picture";
    deliver();
    EXPECT_TRUE(called);

    // Without a capturer nothing waits forever.
    GameController::SetThumbnailCapture({});
    // With no capturer set, Capture has to call back before it returns, as no frame runs before
    // the check.
    called = false;
    controller->Capture([&] { called = true; });
    EXPECT_TRUE(called);
}

} // namespace
} // namespace modestest
