#include "ModesFixture.h"
#include "level/GameAssets.h"
#include "level/Glass.h"
#include "level/Metadata.h"
#include "modes/Main.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace modestest {
namespace {

// The main rules on real frogs and spouts, made in code under a main mode without screens. The
// mode is polled once per frame after the frame, as the game screen does.
class MainRulesTest : public ModesTest {
protected:
    void SetUp() override
    {
        ModesTest::SetUp();
        MakeController();
        main = eng::GameObject::Create("Main")->AddComponent<Main>();
        // A wide floor: frogs and candy come to rest on it.
        eng::GameObject* floor = eng::GameObject::Create("Floor");
        floor->SetLayer(eng::Layers::Obstacle);
        floor->transform().SetPosition({0, -6});
        floor->AddComponent<eng::BoxCollider2D>()->SetSize({20, 1});
    }

    Glass* AddFrog(float x)
    {
        Glass* glass = Spawn<Glass>("Glass", {x, -4.5f});
        return glass;
    }
    // A spout at `x` pouring `count` drops.
    Pipe* AddPipe(float x, int count)
    {
        Pipe* pipe = Spawn<Pipe>("Pipe", {x, 3});
        Pipe::Data d = pipe->data();
        d.waterCount = count;
        pipe->SetData(d);
        return pipe;
    }
    template <class T>
    T* Spawn(const std::string& kind, eng::Vec2 at)
    {
        Item* item = GameAssets::Item(kind, main->levelTransform());
        EXPECT_NE(item, nullptr) << kind;
        item->transform().SetPosition(at);
        item->gameObject().SetActive(true);
        main->OnItemSpawned(item);
        return static_cast<T*>(item);
    }
    // Ready, one frame (the items start), then the simulation.
    void Start()
    {
        main->Ready(false);
        Frame();
        main->OnSimulationStarted();
        startedAt = eng::Time::time;
    }
    eModeResult Poll()
    {
        Frame();
        return main->OnUpdate();
    }
    // Polls for up to `seconds`; the game time of the first outcome after the start, or -1.
    float SecondsUntilOutcome(float seconds, eModeResult* outcome = nullptr)
    {
        for (int i = 0; i < int(seconds / kFrame); ++i) {
            eModeResult r = Poll();
            if (r != eModeResult::Progress) {
                if (outcome) *outcome = r;
                return eng::Time::time - startedAt;
            }
        }
        return -1.0f;
    }

    Main* main = nullptr;
    float startedAt = 0.0f;
};

// Frogs smile one at a time in the order given (their places in spawn order): the level is won on
// the frame the last of the three smiles, whichever frog that is, and not a frame earlier; while
// one still frowns it is never won.
class MainWinOrderTest : public MainRulesTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(MainWinOrderTest, TheLevelIsWonOnlyWhenEveryFrogSmiles)
{
    const std::vector<int>& order = GetParam();
    std::vector<Glass*> frogs = {AddFrog(-4), AddFrog(0), AddFrog(4)};
    AddPipe(0, 1000);
    Start();
    for (auto& ref : main->Pipes()) ref->Close(); // keep the candy in: only the smiles count here
    EXPECT_EQ(Poll(), eModeResult::Progress);
    for (size_t i = 0; i < order.size(); ++i) {
        frogs[size_t(order[i])]->ForceSmile();
        const eModeResult expected = i + 1 == frogs.size() ? eModeResult::Completed : eModeResult::Progress;
        EXPECT_EQ(Poll(), expected) << (i + 1) << " of " << frogs.size() << " frogs smile";
    }
}

INSTANTIATE_TEST_SUITE_P(SmilingOrders, MainWinOrderTest,
                         ::testing::Values(std::vector<int>{0, 1, 2}, std::vector<int>{2, 1, 0}, std::vector<int>{1, 2, 0},
                                           std::vector<int>{0, 2, 1}, std::vector<int>{2}, std::vector<int>{0, 1}));

TEST_F(MainRulesTest, AFrogFallingOutOfPlayLosesAtOnceEvenWhenSmiling)
{
    Glass* a = AddFrog(-3);
    Glass* b = AddFrog(3);
    AddPipe(0, 1000);
    Start();
    for (auto& ref : main->Pipes()) ref->Close();
    a->ForceSmile();
    b->ForceSmile();
    b->body()->SetSimulated(false); // what the fall-out guard does below the play area
    EXPECT_EQ(Poll(), eModeResult::Failed) << "the fall test comes before the win";
    EXPECT_EQ(main->lossReason(), LossReason::FrogFell);
}

TEST_F(MainRulesTest, RunningOutOfCandyLosesWithoutWaitingForTheCountdown)
{
    AddFrog(3);
    AddPipe(-3, 0);
    Start();
    eModeResult r{};
    float at = SecondsUntilOutcome(1.0f, &r);
    EXPECT_EQ(r, eModeResult::Failed);
    EXPECT_GE(at, 0.0f);
    EXPECT_LT(at, 0.1f);
    EXPECT_TRUE(main->IsAllPipeEmpty());
    EXPECT_EQ(main->lossReason(), LossReason::OutOfCandy);
}

TEST_F(MainRulesTest, CandyLeftLyingAroundLosesWhenTheCountdownRunsOut)
{
    AddFrog(3);
    AddPipe(-3, 1); // one drop that comes to rest on the floor, far from the frog
    Start();
    eModeResult r{};
    float at = SecondsUntilOutcome(8.0f, &r);
    EXPECT_EQ(r, eModeResult::Failed);
    EXPECT_EQ(WaterDrop::Count(), 1) << "the drop is still there: only the countdown ended the level";
    EXPECT_NEAR(at, Main::SIM_MAX_DURATION, 0.1f);
    EXPECT_EQ(main->lossReason(), LossReason::OutOfCandy);
}

// After half a day of play the float clock moves in steps far from a sixtieth of a second; the
// countdown still gives up after its five seconds of frames.
TEST_F(MainRulesTest, TheCountdownLastsItsFramesHoweverLongTheGameHasRun)
{
    eng::Time::time = 40000.0f;
    AddFrog(3);
    AddPipe(-3, 1);
    Start();
    int frames = 0;
    eModeResult r = eModeResult::Progress;
    while (r == eModeResult::Progress && frames < 600) {
        r = Poll();
        ++frames;
    }
    EXPECT_EQ(r, eModeResult::Failed);
    EXPECT_NEAR(frames, 300, 3) << "five seconds of sixtieths";
}

TEST_F(MainRulesTest, CandyStillToComePinsTheCountdown)
{
    AddFrog(3);
    Pipe* pipe = AddPipe(-3, 100000);
    Start();
    EXPECT_LT(SecondsUntilOutcome(8.0f), 0.0f) << "no outcome while the spout pours";
    EXPECT_FALSE(main->IsAllPipeEmpty());
    EXPECT_NEAR(main->TimeRemaining(), Main::SIM_MAX_DURATION, 1e-3f);
    EXPECT_FALSE(main->IsUnderStimulationMin());

    // The spout runs dry: the countdown runs from here.
    pipe->SetWaterCounter(0);
    const float dry = eng::Time::time;
    eModeResult r{};
    SecondsUntilOutcome(8.0f, &r);
    EXPECT_EQ(r, eModeResult::Failed);
    EXPECT_NEAR(eng::Time::time - dry, Main::SIM_MAX_DURATION, 0.1f);
}

TEST_F(MainRulesTest, ActivityRestartsTheCountdownOnlyWhileMoreThanThreeSecondsAreLeft)
{
    AddFrog(3);
    AddPipe(-3, 1);
    Start();
    Seconds(1.5f);
    main->TryToResetSimulationTimer();
    EXPECT_NEAR(main->TimeRemaining(), 5.0f, 1e-3f) << "3.5 s were left: restarted";
    Seconds(1.9f);
    EXPECT_FALSE(main->IsUnderStimulationMin());
    Seconds(0.2f);
    EXPECT_TRUE(main->IsUnderStimulationMin()) << "2.9 s left";
    main->TryToResetSimulationTimer();
    EXPECT_LT(main->TimeRemaining(), 3.0f) << "too late to restart";
    main->ResetSimulationTimer();
    EXPECT_NEAR(main->TimeRemaining(), 5.0f, 1e-3f);
}

TEST_F(MainRulesTest, TheCountdownStandsStillWhileTheTimeScaleIsZero)
{
    AddFrog(3);
    AddPipe(-3, 1);
    Start();
    Seconds(1.0f);
    eng::Time::timeScale = 0.0f; // the coin shop covers the game
    const float remaining = main->TimeRemaining();
    EXPECT_LT(SecondsUntilOutcome(10.0f), 0.0f);
    EXPECT_FLOAT_EQ(main->TimeRemaining(), remaining);
    eng::Time::timeScale = 1.0f;
    eModeResult r{};
    EXPECT_GT(SecondsUntilOutcome(6.0f, &r), 0.0f);
    EXPECT_EQ(r, eModeResult::Failed);
}

TEST_F(MainRulesTest, EveryFrogLooksUpWhenTheFirstStrokeBegins)
{
    std::vector<Glass*> frogs = {AddFrog(-3), AddFrog(3)};
    main->Ready(false);
    Frame();
    for (Glass* frog : frogs) {
        ASSERT_NE(frog->frogAnim.Get(), nullptr);
        EXPECT_EQ(frog->frogAnim->currentStateName(), "Sad");
    }
    main->OnPreSimulationStarted();
    Frame();
    for (Glass* frog : frogs) EXPECT_EQ(frog->frogAnim->currentStateName(), "Look");
}

TEST_F(MainRulesTest, NothingEndsTheLevelBeforeTheSimulation)
{
    AddFrog(3)->ForceSmile();
    main->Ready(false);
    Seconds(6.0f);
    EXPECT_FALSE(main->isSimulated());
    EXPECT_FLOAT_EQ(main->SimulationTime(), 0.0f);
    EXPECT_FLOAT_EQ(main->TimeRemaining(), Main::SIM_MAX_DURATION);
}

TEST(MainStars, StarsFollowTheShareOfInkLeftWithStrictThresholds)
{
    struct Case {
        float ink, used;
        int stars;
    };
    const Case cases[] = {
        {3, 0, 3},    {3, 0.99f, 3}, {3, 1, 2}, // exactly two thirds left: not above the threshold
        {3, 1.5f, 2}, {3, 2, 1},                // exactly one third left
        {3, 2.9f, 1}, {3, 7, 1},                // beyond the budget
        {10, 3.35f, 2}, {0, 0, 1},              // a level without a budget never divides by zero
    };
    for (const Case& c : cases) EXPECT_EQ(Main::StarsForInk(c.ink, c.used), c.stars) << c.ink << " ink, " << c.used << " used";
}

// The stars of a win come from the level's budget and the ink the player's strokes really used.
class MainStarsFromStrokesTest : public MainRulesTest, public ::testing::WithParamInterface<std::pair<float, int>> {};

TEST_P(MainStarsFromStrokesTest, StarsReadTheLevelBudgetAndTheInkUsed)
{
    const auto [length, stars] = GetParam();
    auto* md = eng::GameObject::Create("Metadata")->AddComponent<Metadata>();
    md->data.ink = 3;
    LevelController::Instance()->OnItemSpawned(md);
    DrawController* draw = DrawController::Instance();
    draw->Initialize();
    if (length > 0.0f) {
        // A straight stroke of `length` world units, drawn a tenth of a unit a frame.
        const float x0 = -length / 2;
        Press({x0, 1});
        for (float d = 0.1f; d < length + 0.05f; d += 0.1f) MoveTo({x0 + std::min(d, length), 1});
        Release();
    }
    EXPECT_NEAR(draw->InkUsed(), length, 0.02f);
    EXPECT_EQ(main->GetStarReceived(), stars) << draw->InkUsed() << " of 3 ink used";
}

INSTANTIATE_TEST_SUITE_P(InkUsed, MainStarsFromStrokesTest,
                         ::testing::Values(std::pair{0.0f, 3}, std::pair{0.5f, 3}, std::pair{1.5f, 2}, std::pair{2.5f, 1}));

} // namespace
} // namespace modestest
