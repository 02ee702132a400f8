#include <map>
#include <string>
#include <vector>

#include "ModesFixture.h"
#include "frame/Sounds.h"
#include "level/Glass.h"
#include "level/Label.h"
#include "level/Pipe.h"
#include "level/props/Board.h"
#include "level/props/BoardStatic.h"
#include "level/props/RemoveOnTouch.h"
#include "level/props/StaticShapes.h"
#include "modes/ChallengeChoose.h"
#include "modes/DontDrop.h"
#include "modes/DontDropModeGame.h"
#include "modes/DontDropResult.h"
#include "modes/Game.h"
#include "platform/ads/AdService.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TextMesh.h"
#include "platform/resources/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"

namespace modestest {
namespace {

// 1: one frog on a labelled plank over two pegs, a labelled ball on the landing board, a spout.
constexpr const char* kOneFrog = R"(BoardStatic|0 -4.2 0 1 1|{"size":{"x":2.0,"y":0.4}}|)"
                                 R"(Ball1|0 -3.52 0 1 1|{"customData":"1"}|)"
                                 R"(BallStatic1|-1.5 -1.295 0 1 1||BallStatic1|1.5 -1.295 0 1 1||)"
                                 R"(Board|0 -0.85 0 1 1|{"size":{"x":3.7,"y":0.3},"customData":"2"}|)"
                                 R"(Glass|0 0.08 0 1 1|{"manualSmile":true}|)"
                                 R"(Pipe|0 3.5 0 1 1|{"direction":2,"velocity":3.0,"spawnRadius":0.1,"waterInterval":0.1,"waterCount":5})";
// 2: two frogs, each on its own plank, over two landing boards.
constexpr const char* kTwoFrogs = R"(BoardStatic|-2 -4.2 0 1 1|{"size":{"x":2.0,"y":0.4}}|)"
                                  R"(BoardStatic|2 -4.2 0 1 1|{"size":{"x":2.0,"y":0.4}}|)"
                                  R"(BallStatic1|-3.45 -1.295 0 1 1||BallStatic1|-0.55 -1.295 0 1 1||)"
                                  R"(BallStatic1|0.55 -1.295 0 1 1||BallStatic1|3.45 -1.295 0 1 1||)"
                                  R"(Board|-2 -0.85 0 1 1|{"size":{"x":3.6,"y":0.3},"customData":"1"}|)"
                                  R"(Board|2 -0.85 0 1 1|{"size":{"x":3.6,"y":0.3},"customData":"2"}|)"
                                  R"(Glass|-2 0.08 0 1 1|{"manualSmile":true}|)"
                                  R"(Glass|2 0.08 0 1 1|{"manualSmile":true})";
// 3: the frog on a plank across two standing posts, over the right one; that post tapped away
// tips the plank and the frog slides off it.
constexpr const char* kPosts = R"(BoardStatic|-0.3 -4.2 0 1 1|{"size":{"x":1.2,"y":0.4}}|)"
                               R"(Board|-1.35 -3 0 1 1|{"size":{"x":0.3,"y":2.0},"customData":""}|)"
                               R"(Board|1.35 -3 0 1 1|{"size":{"x":0.3,"y":2.0},"customData":""}|)"
                               R"(Board|0 -1.85 0 1 1|{"size":{"x":3.2,"y":0.3},"customData":"1"}|)"
                               R"(Glass|1.0 -0.92 0 1 1|{"manualSmile":true})";
constexpr int kLevelCount = 3;

// Polls the game controller every frame, as the game screen does when there is one.
class ControllerTicker : public eng::Component {
    INKFROG_COMPONENT(ControllerTicker, eng::Component)
public:
    void Update() override
    {
        if (GameController* c = GameController::InstanceIfAny()) c->Tick();
    }
};

// The shipped Don't Drop mode (rules, play and result screens) on three small levels of the test.
class DontDropTest : public ModesTest {
protected:
    void SetUp() override
    {
        ModesTest::SetUp();
        UseOwnAssets({"Items", "Sprites", "Cosmetics", "Animators", "Prefabs", "Modes", "States", "Audio"});
        WriteAsset("Levels/DontDrop/count", std::to_string(kLevelCount));
        WriteAsset("Levels/DontDrop/level_1", kOneFrog);
        WriteAsset("Levels/DontDrop/level_2", kTwoFrogs);
        WriteAsset("Levels/DontDrop/level_3", kPosts);
        auto& ads = eng::AdService::settings();
        ads.loadSeconds = 0.1f;
        ads.videoSeconds = 0.5f;
        ads.endCardSeconds = 0.2f;
        MakeController();
        if (tickController) controller->gameObject().AddComponent<ControllerTicker>();
        eng::GameObject::Create("AdManager")->AddComponent<AdManager>();
    }
    void TearDown() override
    {
        Sounds::OnPlayed = nullptr;
        ModesTest::TearDown();
        eng::AdService::ResetForTests();
    }
    // Counts the sounds played by path ("Audio/lid_off").
    void ListenToSounds()
    {
        Sounds::OnPlayed = [this](const std::string& path) { ++heard[path]; };
    }
    std::map<std::string, int> heard;

    // Without the game screen the test polls the controller itself.
    bool tickController = true;

    void Start(int level, bool showHint = false)
    {
        controller->StartGame("DontDrop", level, showHint);
        ASSERT_NE(mode(), nullptr);
        Frame(); // the mode enters its play screen
        ASSERT_NE(play(), nullptr);
    }
    DontDrop* mode() const { return dynamic_cast<DontDrop*>(controller->gameMode()); }
    DontDropMode::Game* play() const { return mode() ? mode()->gameState() : nullptr; }
    DontDropMode::Result* result() const { return dynamic_cast<DontDropMode::Result*>(mode()->FindStateByName("Result")); }
    Glass* frog(size_t i = 0) const { return mode()->Glasses().at(i).Get(); }
    // The labelled object whose label is `text`.
    Item* Labelled(const std::string& text) const
    {
        for (const eng::Ref<Item>& ref : mode()->Objects())
            if (auto* custom = dynamic_cast<ICustomData*>(ref.Get()); custom && custom->GetCustomData() == text) return ref.Get();
        return nullptr;
    }
    // The captions the hint put on the level's objects.
    std::vector<std::string> LabelTexts() const
    {
        std::vector<std::string> texts;
        for (Label* label : mode()->levelTransform()->gameObject().GetComponentsInChildren<Label>())
            if (label->text) texts.push_back(label->text->text());
        return texts;
    }
    // Holds a frog still at an angle (its body no longer falls).
    static void HoldAt(Glass* frog, float degrees)
    {
        eng::Rigidbody2D* body = frog->body();
        body->SetBodyType(eng::RigidbodyType2D::Kinematic);
        body->SetVelocity({});
        body->SetAngularVelocity(0.0f);
        body->SetRotation(degrees);
        frog->transform().SetRotation(degrees);
    }
    static bool Active(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }
    std::string TimerText() const { return play()->m_PanelTimerText ? play()->m_PanelTimerText->text() : ""; }
};

TEST_F(DontDropTest, TheLevelLoadsWithTheLidOnTheFrogThePourAndTappableObjects)
{
    Start(1);
    Glass* f = frog();
    LidStatic* lid = mode()->lid();
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->transform().parent(), &f->transform());
    EXPECT_NEAR(lid->transform().localPosition().y, DontDrop::LID_LOCAL_Y, 1e-5f);
    EXPECT_FALSE(f->hat->enabled()) << "the lid takes the hat's place";
    EXPECT_EQ(DrawController::Instance()->currentDrawMode(), DrawMode::Disabled);

    auto* level = &mode()->levelTransform()->gameObject();
    for (Pipe* pipe : level->GetComponentsInChildren<Pipe>()) EXPECT_TRUE(pipe->isOpened()) << "candy pours from the start";
    // Everything with a body can be tapped away, the frog too; the fixed boards and pegs cannot.
    EXPECT_NE(f->gameObject().GetComponent<RemoveOnTouch>(), nullptr);
    EXPECT_NE(Labelled("1")->gameObject().GetComponent<RemoveOnTouch>(), nullptr);
    EXPECT_NE(Labelled("2")->gameObject().GetComponent<RemoveOnTouch>(), nullptr);
    for (auto* board : level->GetComponentsInChildren<BoardStatic>()) EXPECT_EQ(board->gameObject().GetComponent<RemoveOnTouch>(), nullptr);
    EXPECT_EQ(mode()->Objects().size(), 2u);
    EXPECT_TRUE(Active(play()->m_Tutorial)) << "level 1 of a challenge not yet completed";
    EXPECT_EQ(play()->m_LevelText->text(), "1/3");
}

TEST_F(DontDropTest, TheFirstTapStartsThePileAndEndsTheHintSale)
{
    Start(1);
    record().coins = 500;
    EXPECT_FALSE(controller->isSimulated()) << "the pile sleeps until the first tap";
    eng::Ref<Item> ball = Labelled("1");
    Press(ball->transform().position());
    Release();
    EXPECT_FALSE(ball) << "the tapped object is gone";
    EXPECT_TRUE(controller->isSimulated());
    EXPECT_FALSE(Active(play()->m_Tutorial));
    EXPECT_FALSE(play()->m_ButtonHint01->interactable());

    play()->ShowHint();
    EXPECT_EQ(record().coins, 500) << "no hint once the pile moves";
    EXPECT_FALSE(controller->isHintShown());
    EXPECT_TRUE(LabelTexts().empty());
}

// Too few coins for the hint opens the coin shop with the level paused and hidden behind it; back
// from the shop the level runs and shows again, as it was.
TEST_F(DontDropTest, TooFewCoinsForTheHintOpenTheShopOverThePausedLevel)
{
    record().coins = 99;
    Start(1);
    play()->ShowHint();
    FramesUntilIdle(mode());
    EXPECT_EQ(mode()->currentState()->stateName(), "Shop Coin");
    EXPECT_FALSE(controller->isHintShown());
    EXPECT_EQ(record().coins, 99);
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 0.0f);
    EXPECT_EQ(camera->cullingMask(), 0u) << "the level is hidden behind the shop";

    mode()->Load("Game");
    FramesUntilIdle(mode());
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.0f);
    EXPECT_NE(camera->cullingMask(), 0u);
    EXPECT_TRUE(Active(play()->m_Tutorial)) << "the screen is shown again as it was";
}

// Leaning past 70 degrees either way knocks the lid off and restarts; up to 70 the frog holds.
TEST_F(DontDropTest, TiltingPastSeventyDegreesLosesWithTheLidFallingOff)
{
    struct Case {
        float degrees;
        bool loses;
    };
    const Case cases[] = {{0.0f, false}, {69.5f, false}, {-69.5f, false}, {70.5f, true}, {-70.5f, true}, {291.0f, false}, {289.0f, true}, {180.0f, true}};
    ListenToSounds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        heard.clear();
        Start(1);
        controller->StartSimulation();
        HoldAt(frog(), c.degrees);
        Frame();
        EXPECT_EQ(controller->isRetrying(), c.loses);
        EXPECT_EQ(mode()->isLidFallen(), c.loses);
        LidStatic* lid = mode()->lid();
        ASSERT_NE(lid, nullptr);
        eng::Rigidbody2D* lidBody = lid->gameObject().GetComponent<eng::Rigidbody2D>();
        if (c.loses) {
            ASSERT_NE(lidBody, nullptr) << "the lid falls on its own";
            EXPECT_NEAR(lidBody->mass(), DontDrop::LID_MASS, 1e-5f);
            EXPECT_EQ(lid->transform().parent(), mode()->levelTransform());
            Frames(3);
            EXPECT_EQ(heard["Audio/lid_off"], 1) << "the lid falls once";
        } else {
            EXPECT_EQ(lidBody, nullptr);
            EXPECT_EQ(lid->transform().parent(), &frog()->transform());
        }
        controller->TearDown();
        Frame();
    }
}

// A frog below the level's bottom edge restarts the level, unless the level is already solved.
TEST_F(DontDropTest, AFrogFallingOutOfTheLevelRestartsIt)
{
    for (bool solved : {false, true}) {
        SCOPED_TRACE(solved ? "solved" : "in play");
        Start(1);
        controller->StartSimulation();
        if (solved) {
            mode()->HotItem_onContact(&frog()->gameObject());
            Seconds(3.2f);
            ASSERT_TRUE(controller->isCompleted());
        }
        frog()->body()->SetPosition({0.0f, -9.5f});
        Frames(2);
        EXPECT_EQ(controller->isRetrying(), !solved);
        controller->TearDown();
        Frame();
    }
}

// The countdown waits for every frog; once it runs a frog that bounces or leaves the board does
// not start it again, and the timer reads 3, 2, 1 on the way.
TEST_F(DontDropTest, TheCountdownWaitsForEveryFrogAndNeverStartsAgain)
{
    ListenToSounds();
    Start(2);
    controller->StartSimulation();
    HoldAt(frog(0), 0.0f);
    HoldAt(frog(1), 0.0f);
    eng::GameObject* drop = eng::GameObject::Create("Drop");
    drop->SetTag("Drop");
    drop->AddComponent<Glass>(); // even a drop that looks like a frog is only candy
    mode()->HotItem_onContact(drop);
    mode()->HotItem_onContact(&Labelled("1")->gameObject());
    mode()->HotItem_onContact(&frog(0)->gameObject());
    Seconds(4.0f);
    EXPECT_FALSE(controller->isCompleted()) << "one frog of two has landed";
    EXPECT_FLOAT_EQ(mode()->completedTime(), 0.0f);
    EXPECT_FALSE(Active(play()->m_PanelTimer));

    mode()->HotItem_onContact(&frog(1)->gameObject());
    Frame();
    EXPECT_TRUE(Active(play()->m_PanelTimer));
    EXPECT_EQ(TimerText(), "3");
    Seconds(1.0f);
    EXPECT_EQ(TimerText(), "2");
    // A bounce and a frog lifted off its board: the countdown goes on.
    mode()->HotItem_onContact(&frog(0)->gameObject());
    frog(1)->body()->SetPosition({2.0f, 3.0f});
    Seconds(1.0f);
    EXPECT_EQ(TimerText(), "1");
    int frames = 0;
    while (!controller->isCompleted() && frames < 120) {
        Frame();
        ++frames;
    }
    EXPECT_TRUE(controller->isCompleted());
    EXPECT_EQ(heard["Audio/land_upright"], 2) << "each frog lands once, the bounce is not a landing";
    EXPECT_EQ(heard["Audio/countdown_tick"], 3) << "3, 2, 1";
    EXPECT_NEAR(frames, 60 - 2, 2) << "3 s after the second frog landed, whatever happened since";
    EXPECT_TRUE(frog(0)->isSmiling());
    EXPECT_EQ(record().LevelStars("DontDrop", 2), 1);
    EXPECT_EQ(record().CurrentLevel("DontDrop"), 3);
    FramesUntilIdle(mode());
    EXPECT_EQ(mode()->currentState(), result()) << "the solved level opens the result";
}

TEST_F(DontDropTest, ALandingFrogRestingThreeSecondsSolvesTheLevel)
{
    Start(1);
    eng::Ref<Item> ball = Labelled("1");
    Press(ball->transform().position());
    Release();
    Seconds(1.0f);
    Press(Labelled("2")->transform().position());
    Release();
    Seconds(2.0f);
    EXPECT_EQ(mode()->CompletedGlasses().size(), 1u) << "the frog came down on the landing board";
    Seconds(3.0f);
    EXPECT_TRUE(controller->isCompleted());
    EXPECT_FALSE(mode()->isLidFallen());
}

// Wrong play loses: the frog tapped away can never land, a support tapped away tips the frog.
TEST_F(DontDropTest, TappingTheFrogOrTheWrongSupportLoses)
{
    Start(1);
    // A tap on its cheek: the middle of a frog is its open mouth.
    Press(frog()->transform().position() + eng::Vec2{0.62f, -0.2f});
    Release();
    EXPECT_EQ(mode()->Glasses().front().Get(), nullptr) << "the frog has a body, so a tap takes it";
    Seconds(6.0f);
    EXPECT_FALSE(controller->isCompleted());
    controller->TearDown();
    Frame();

    Start(3);
    Item* post = nullptr;
    for (Board* board : mode()->levelTransform()->gameObject().GetComponentsInChildren<Board>())
        if (board->data.size.y > 1.0f && board->transform().position().x > 0.0f) post = board;
    ASSERT_NE(post, nullptr);
    Press(post->transform().position());
    Release();
    Seconds(5.0f);
    EXPECT_TRUE(controller->isRetrying()) << "the frog tipped over or fell out of the level";
    EXPECT_FALSE(controller->isCompleted());
}

// The application's screens around the mode: the game screen (so that a retry is a real one) and
// the challenge screen from its template.
class DontDropScreensTest : public DontDropTest {
protected:
    void SetUp() override
    {
        tickController = false;
        DontDropTest::SetUp();
        eng::GameObject* root = eng::GameObject::Create("App");
        app = root->AddComponent<GStateManager>();
        game = eng::GameObject::Create("Game", &root->transform())->AddComponent<Game>();
        app->states().emplace_back(game);
        eng::GameObject* choose = eng::Templates::Instantiate("States/Challenge Choose", &root->transform());
        ASSERT_NE(choose, nullptr);
        challenges = choose->GetComponent<ChallengeChoose>();
        ASSERT_NE(challenges, nullptr);
        app->states().emplace_back(challenges);
        app->states().emplace_back(eng::GameObject::Create("Menu", &root->transform())->AddComponent<ProbeScreen>());
        app->SetFirstState("Menu");
        Frame();
    }
    void Open(const std::string& name)
    {
        app->Load(name);
        FramesUntilIdle(app);
    }

    GStateManager* app = nullptr;
    Game* game = nullptr;
    ChallengeChoose* challenges = nullptr;
};

TEST_F(DontDropScreensTest, AHintBoughtBeforeTheFirstTapIsShownAgainFreeAfterARetry)
{
    record().coins = 150;
    game->SetGameName("DontDrop");
    game->SetLevel(1);
    Open("Game");
    play()->ShowHint();
    EXPECT_EQ(record().coins, 50);
    EXPECT_EQ(ReloadRecord().coins, 50) << "the price is saved at once";
    EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"1", "2"}));
    play()->ShowHint();
    EXPECT_EQ(record().coins, 50) << "one hint per attempt";

    controller->Retry();
    FramesUntilIdle(app);
    ASSERT_NE(mode(), nullptr);
    EXPECT_TRUE(controller->isHintShown());
    EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(record().coins, 50) << "free the second time";
    EXPECT_FALSE(play()->m_ButtonHint01->interactable());

    // Home forgets it.
    controller->Home();
    FramesUntilIdle(app);
    Open("Game");
    EXPECT_FALSE(controller->isHintShown());
    EXPECT_TRUE(LabelTexts().empty());
}

// Without a hint the result pays 5 and shows only the way on; with one it offers the video, and
// its skip button comes 1.5 s after the panel has popped in; a watched video pays 20 in all.
TEST_F(DontDropScreensTest, TheResultPaysFiveOrTwentyWithTheVideo)
{
    struct Case {
        const char* name;
        bool hint;
        bool watch;
        int paid;
    };
    const Case cases[] = {{"no hint", false, false, 5}, {"hint, skipped", true, false, 5}, {"hint, video watched", true, true, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().coins = 300;
        game->SetGameName("DontDrop");
        game->SetLevel(1);
        game->showHintOntRetry = false;
        Open("Game");
        if (c.hint) play()->ShowHint();
        const int before = record().coins;
        record().ChooseLevel("DontDrop", 2); // as the solved level does
        mode()->Load("Result");
        DontDropMode::Result* screen = result();
        for (int n = 0; n < 120 && mode()->currentState() != screen; ++n) Frame();
        ASSERT_EQ(mode()->currentState(), screen);
        EXPECT_EQ(screen->rewardText->text(), "5");
        EXPECT_EQ(screen->bonusRewardText->text(), "+15 COINS");
        EXPECT_EQ(Active(screen->buttonNextLevel), !c.hint);
        EXPECT_EQ(Active(screen->buttonWatchVideo), c.hint);
        EXPECT_EQ(Active(eng::Ref<eng::GameObject>(&screen->bonusRewardText->gameObject())), c.hint);
        if (c.hint) {
            const size_t pops = screen->resultAnimatedTransforms.size();
            const float popped = float(pops) * (DontDropMode::Result::POP_DURATION + DontDropMode::Result::POP_GAP);
            Seconds(popped + DontDropMode::Result::SKIP_DELAY - 0.2f);
            EXPECT_FALSE(Active(screen->buttonSkip)) << "not before 1.5 s";
            Seconds(0.4f);
            EXPECT_TRUE(Active(screen->buttonSkip));
        }
        if (c.watch) {
            screen->OnButtonWatchVideo();
            Seconds(2.0f);
            EXPECT_EQ(screen->rewardText->text(), "20");
        } else {
            screen->NextLevel();
            screen->NextLevel(); // a second press pays nothing more
        }
        EXPECT_EQ(record().coins, before + c.paid);
        EXPECT_EQ(ReloadRecord().coins, before + c.paid);
        Seconds(2.0f);
        EXPECT_EQ(controller->level(), 2) << "the next level follows";
        controller->Home();
        FramesUntilIdle(app);
        record().ChooseLevel("DontDrop", 1);
    }
}

// The Don't Drop card reads "0/N" before the first level is solved and "N/N" after the last, with
// its completed marker; its button starts over at level 1 then. The best scores are shown too.
TEST_F(DontDropScreensTest, TheChallengeScreenShowsProgressAndStartsOverPastTheLast)
{
    record().bestScore = 12;
    record().bestScoreCatchThemAll = 34;
    Open("Challenge Choose");
    EXPECT_EQ(challenges->m_DontDropText->text(), "0/3");
    EXPECT_FALSE(challenges->m_DontDropCompleted->activeSelf());
    EXPECT_EQ(challenges->m_FlipText->text(), "12");
    EXPECT_EQ(challenges->m_CatchThemText->text(), "34");

    for (int level = 1; level <= kLevelCount; ++level) {
        record().CompleteLevel("DontDrop", level, 1);
        record().ChooseLevel("DontDrop", level + 1);
    }
    Open("Menu");
    Open("Challenge Choose");
    EXPECT_EQ(challenges->m_DontDropText->text(), "3/3");
    EXPECT_TRUE(challenges->m_DontDropCompleted->activeSelf());

    challenges->OnButtonDontDrop();
    FramesUntilIdle(app);
    EXPECT_EQ(app->currentState(), game);
    EXPECT_EQ(game->gameName(), "DontDrop");
    EXPECT_EQ(controller->level(), 1);
    EXPECT_EQ(ReloadRecord().CurrentLevel("DontDrop"), 1);
}

} // namespace
} // namespace modestest
