#include <algorithm>

#include "ModesFixture.h"
#include "modes/Game.h"
#include "platform/log/LogCapture.h"

namespace modestest {
namespace {

// A mode template whose play screen only reports its entries.
std::string ProbeModeTemplate(const std::string& name)
{
    return R"({ "name": ")" + name + R"(",
  "components": [ { "type": "ProbeMode", "m_FirstState": "Game", "m_States": ["Game"] } ],
  "children": [ { "name": "Game", "components": [ { "type": "ProbeScreen" } ] } ] })";
}

constexpr int kMainLevels = 12;
constexpr int kDontDropLevels = 3;

// The application's manager with the game screen and the screens it leads to. "Main" and
// "DontDrop" are played by probe modes on one-item levels.
class GameScreenTest : public ModesTest {
protected:
    void SetUp() override
    {
        ModesTest::SetUp();
        UseOwnAssets({"Items", "Sprites", "Cosmetics", "Animators", "Prefabs"});
        WriteAsset("Modes/Main.json", ProbeModeTemplate("Main"));
        WriteAsset("Modes/DontDrop.json", ProbeModeTemplate("DontDrop"));
        WriteAsset("Levels/Main/count", std::to_string(kMainLevels));
        WriteAsset("Levels/DontDrop/count", std::to_string(kDontDropLevels));
        for (int i = 1; i <= kMainLevels; ++i) WriteAsset("Levels/Main/level_" + std::to_string(i), R"(Metadata|0 0 0 1 1|{"ink":6,"hints":[]})");
        for (int i = 1; i <= kDontDropLevels; ++i) WriteAsset("Levels/DontDrop/level_" + std::to_string(i), R"(Metadata|0 0 0 1 1|{"ink":6,"hints":[]})");
        MakeController();

        eng::GameObject* root = eng::GameObject::Create("App");
        app = root->AddComponent<GStateManager>();
        game = eng::GameObject::Create("Game", &root->transform())->AddComponent<Game>();
        app->states().emplace_back(game);
        for (const char* name : {"Menu", "Chapter Choose", "Level Choose"})
            app->states().emplace_back(eng::GameObject::Create(name, &root->transform())->AddComponent<ProbeScreen>());
        app->SetFirstState("Menu");
        Frame();
    }

    // Opens the game screen on a game and level, as the menus do.
    void Play(const std::string& gameName, int level)
    {
        game->SetGameName(gameName);
        game->SetLevel(level);
        app->Load("Game");
        FramesUntilIdle(app);
        ASSERT_EQ(app->currentState(), game);
    }
    // What the last attempt's mode heard at Ready.
    static std::string LastReady()
    {
        auto it = std::find_if(g_Journal.rbegin(), g_Journal.rend(), [](const std::string& e) { return e.rfind("Ready(", 0) == 0; });
        return it == g_Journal.rend() ? "" : *it;
    }
    std::string Current() const { return app->currentState() ? app->currentState()->stateName() : ""; }

    GStateManager* app = nullptr;
    Game* game = nullptr;
};

TEST_F(GameScreenTest, EnteringStartsAnAttemptAndLeavingEndsIt)
{
    Play("Main", 4);
    ASSERT_NE(controller->gameMode(), nullptr);
    EXPECT_EQ(controller->level(), 4);
    EXPECT_EQ(controller->gameName(), "Main");
    controller->StartSimulation();
    static_cast<ProbeMode*>(controller->gameMode())->outcome = eModeResult::Completed;
    Frame(); // the screen's tick polls the mode
    EXPECT_TRUE(controller->isCompleted());

    controller->Home();
    FramesUntilIdle(app);
    EXPECT_EQ(Current(), "Menu");
    EXPECT_EQ(controller->gameMode(), nullptr);
    EXPECT_EQ(std::count(g_Journal.begin(), g_Journal.end(), "OnTearDown"), 1);
}

TEST_F(GameScreenTest, ARetryAfterAShownHintShowsItAgainAndOtherWaysOnDoNot)
{
    Play("Main", 4);
    EXPECT_EQ(LastReady(), "Ready(false)");
    controller->ShowHint();
    eng::Time::timeScale = 0.0f; // a shop was open
    controller->Retry();
    FramesUntilIdle(app);
    EXPECT_EQ(Current(), "Game");
    EXPECT_EQ(LastReady(), "Ready(true)") << "the hint paid for in the failed attempt comes back free";
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.0f);
    EXPECT_EQ(std::count(g_Journal.begin(), g_Journal.end(), "OnTearDown"), 1);

    // A retry without the hint starts without it.
    controller->Retry();
    FramesUntilIdle(app);
    EXPECT_EQ(LastReady(), "Ready(false)");

    // Home and the level list forget the hint.
    controller->ShowHint();
    controller->Home();
    FramesUntilIdle(app);
    Play("Main", 4);
    EXPECT_EQ(LastReady(), "Ready(false)");
    controller->ShowHint();
    controller->Level();
    FramesUntilIdle(app);
    EXPECT_EQ(Current(), "Chapter Choose");
    Play("Main", 4);
    EXPECT_EQ(LastReady(), "Ready(false)");
}

TEST_F(GameScreenTest, NextLevelAsksForAnInterstitialFromLevelThreeOn)
{
    struct Case {
        int level;
        bool interstitial;
    };
    for (Case c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{4, true}}) {
        SCOPED_TRACE(c.level);
        record().ChooseLevel(c.level + 1); // the result screen moved the current level on
        Play("Main", c.level);
        eng::LogCapture log;
        controller->Next();
        FramesUntilIdle(app);
        EXPECT_EQ(log.Contains(eng::Log::Level::Info, "interstitial"), c.interstitial);
        EXPECT_EQ(Current(), "Game");
        EXPECT_EQ(controller->level(), c.level + 1) << "the next attempt plays the stored current level";
    }
}

TEST_F(GameScreenTest, NextIntoALockedChapterShowsLockedThenTheLevelChoice)
{
    record().stars = 23; // chapter 2 needs 24
    Play("Main", 10);
    controller->Next();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Locked");
    EXPECT_EQ(alerts[0].message, "Collect 24 stars to unlock more levels.");
    EXPECT_EQ(alerts[0].button, "Ok");
    FramesUntilIdle(app);
    EXPECT_EQ(Current(), "Game") << "nothing moves until the alert is closed";

    alerts[0].onClose();
    FramesUntilIdle(app);
    EXPECT_EQ(Current(), "Level Choose");

    // With the stars the same step goes on into chapter 2.
    record().stars = 24;
    record().ChooseLevel(11);
    Play("Main", 10);
    controller->Next();
    FramesUntilIdle(app);
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(controller->level(), 11);
}

TEST_F(GameScreenTest, NextAfterTheLastMainLevelKeepsItCurrentAndOpensTheChapters)
{
    record().stars = 999;
    Play("Main", kMainLevels);
    controller->Next();
    FramesUntilIdle(app);
    EXPECT_EQ(Current(), "Chapter Choose");
    EXPECT_EQ(ReloadRecord().CurrentLevel("Main"), kMainLevels);
}

TEST_F(GameScreenTest, NextInDontDropPastItsLastLevelStartsAgainAtOne)
{
    record().ChooseLevel("DontDrop", kDontDropLevels + 1);
    Play("DontDrop", kDontDropLevels);
    controller->Next();
    FramesUntilIdle(app);
    EXPECT_EQ(Current(), "Game");
    EXPECT_EQ(controller->level(), 1);
    EXPECT_EQ(ReloadRecord().CurrentLevel("DontDrop"), 1);

    // Inside the range the stored level is played.
    record().ChooseLevel("DontDrop", 2);
    controller->Next();
    FramesUntilIdle(app);
    EXPECT_EQ(controller->level(), 2);
}

TEST_F(GameScreenTest, EachChapterShowsItsOwnSkyAndTheScenesComesBackAfterwards)
{
    // The file names two chapters of the main game and nothing of Don't Drop.
    WriteAsset("Data/chapter_looks.json", R"({ "Main": { "background": ["#112233", "#445566"] } })");
    const eng::Color scene = eng::Color::FromHex(0xCDEBF5);
    camera->SetBackgroundColor(scene);
    struct Case {
        const char* game;
        int level;
        eng::Color sky;
    };
    for (Case c : {Case{"Main", 4, eng::Color::FromHex(0x112233)}, Case{"Main", 11, eng::Color::FromHex(0x445566)},
                   Case{"Main", 10, eng::Color::FromHex(0x112233)}, Case{"DontDrop", 2, scene}}) {
        SCOPED_TRACE(testing::Message() << c.game << " " << c.level);
        Play(c.game, c.level);
        EXPECT_EQ(camera->backgroundColor(), c.sky);
        controller->Retry();
        FramesUntilIdle(app);
        EXPECT_EQ(camera->backgroundColor(), c.sky) << "a retry keeps the chapter's sky";
        controller->Home();
        FramesUntilIdle(app);
        EXPECT_EQ(camera->backgroundColor(), scene) << "the menus get the scene's own colour back";
    }
}

} // namespace
} // namespace modestest
