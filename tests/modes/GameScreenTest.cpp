/*
 * Runs the application's state manager with the real game screen and probe screens for the menus
 * around it, and checks what happens on entering, retrying, going on and leaving. The game name
 * and level are put on the screen first; loading it starts an attempt on the controller, its
 * frames tick that attempt, and leaving tears it down. Progress and stars come from the player's
 * record, which the tests change beforehand. The later tests read chapter looks from a file and
 * check the camera's background, the backdrop and the tint of the pieces.
 */
#include <algorithm>

#include "ModesFixture.h"
#include "modes/Game.h"
#include "modes/GameController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/log/LogCapture.h"

namespace modestest {
namespace {

// A mode template whose play screen only reports its entries.
std::string ProbeModeTemplate(const std::string& name)
{
    // The name's opening quote ends the first raw string and its closing quote begins the second,
    // so "Main" gives { "name": "Main", and so on.
    return R"({ "name": ")" + name + R"(",
  "components": [ { "type": "ProbeMode", "m_FirstState": "Game", "m_States": ["Game"] } ],
  "children": [ { "name": "Game", "components": [ { "type": "ProbeScreen" } ] } ] })";
}

// Chapters hold ten levels, so 21 levels make two full chapters and the first level of a third.
constexpr int kMainLevels = 21;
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
        // These levels hold a Metadata item and nothing that can be drawn on or tinted.
        for (int i = 1; i <= kMainLevels; ++i) WriteAsset("Levels/Main/level_" + std::to_string(i), R"(Metadata|0 0 0 1 1|{"ink":6,"hints":[]})");
        for (int i = 1; i <= kDontDropLevels; ++i) WriteAsset("Levels/DontDrop/level_" + std::to_string(i), R"(Metadata|0 0 0 1 1|{"ink":6,"hints":[]})");
        MakeController();

        eng::GameObject* root = eng::GameObject::Create("App");
        app = root->AddComponent<GStateManager>();
        game = eng::GameObject::Create("Game", &root->transform())->AddComponent<Game>();
        // The states are listed by hand before the first one is chosen by name, and the frame at
        // the end lets the manager enter "Menu".
        app->states().emplace_back(game);
        for (const char* name : {"Menu", "Chapter Choose", "Level Choose"})
            app->states().emplace_back(eng::GameObject::Create(name, &root->transform())->AddComponent<ProbeScreen>());
        app->SetFirstState("Menu");
        Frame();
    }

    // Opens the game screen on a game and level, as the menus do.
    void Play(const std::string& gameName, int level)
    {
        // Name and level must be set before Load, because entering the screen starts the attempt
        // with them.
        game->SetGameName(gameName);
        game->SetLevel(level);
        app->Load("Game");
        FramesUntilIdle(app);
        ASSERT_EQ(app->currentState(), game);
    }
    // What the last attempt's mode heard at Ready.
    static std::string LastReady()
    {
        // Searches from the newest entry back for one that begins with "Ready(", so earlier
        // attempts in the same journal do not count. Without such an entry the answer is an empty
        // string.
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
    // Unlike the attempt tests, nothing here calls Tick; a plain frame is enough because the game
    // screen does it.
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
    // Time is stopped before the retry, and the new attempt must set it running again.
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
    // The level that counts is the one just finished, not the next: going from 2 to 3 shows
    // nothing, going from 3 to 4 does.
    for (Case c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{4, true}}) {
        SCOPED_TRACE(c.level);
        record().ChooseLevel(c.level + 1); // the result screen moved the current level on
        Play("Main", c.level);
        // Capturing starts after Play, so that only what Next logs is searched.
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
    // One star short of the limit. Level 10 is the last of chapter 1, so the next level lies
    // behind the lock.
    record().stars = 23; // chapter 2 needs 24
    Play("Main", 10);
    controller->Next();
    // The alert is there as soon as Next returns, without a frame in between.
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
    // Still the one alert from the first half; the open chapter raises no other.
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(controller->level(), 11);
}

TEST_F(GameScreenTest, NextAfterTheLastMainLevelKeepsItCurrentAndOpensTheChapters)
{
    // Plenty of stars, so that a locked chapter cannot be the reason for ending up in the chapter
    // list.
    record().stars = 999;
    Play("Main", kMainLevels);
    controller->Next();
    FramesUntilIdle(app);
    EXPECT_EQ(Current(), "Chapter Choose");
    // Read back from storage: the current level stays at 21 and does not move to a level 22 that
    // does not exist.
    EXPECT_EQ(ReloadRecord().CurrentLevel("Main"), kMainLevels);
}

TEST_F(GameScreenTest, NextInDontDropPastItsLastLevelStartsAgainAtOne)
{
    // The stored level is 4 in a game of 3. Next has to go back to 1 and save that too, or the
    // record would keep pointing past the end.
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

// The chapter-look fixture: levels with a piece that takes the tint, one that does not, and the
// file written by each test.
class ChapterLookScreenTest : public GameScreenTest {
protected:
    void SetUp() override
    {
        GameScreenTest::SetUp();
        for (int i = 1; i <= kMainLevels; ++i)
            WriteAsset("Levels/Main/level_" + std::to_string(i),
                       R"(Metadata|0 0 0 1 1|{"ink":6,"hints":[]}|BallStatic1|1 0 0 1 1||BallStatic2|-1 0 0 1 1|)");
        // Set before the first Play, since this is the colour an attempt has to give back when it
        // ends.
        camera->SetBackgroundColor(kScene);
    }
    void WriteLooks(const std::string& text)
    {
        WriteAsset("Data/chapter_looks.json", text);
        eng::Resources::ClearCache(); // the looks are read through the JSON cache
    }
    eng::GameObject* Backdrop() const
    {
        // Looks for the backdrop directly under the mode. Null means the level has none, which
        // several cases expect.
        eng::Transform* found = controller->gameMode()->gameObject().transform().Find(GameController::BACKDROP_NAME);
        return found ? &found->gameObject() : nullptr;
    }
    eng::Color PieceColour(const char* kind) const
    {
        eng::Transform* level = controller->LevelRoot();
        // Takes the first child of that name. If there is no level or no such piece, the test is
        // marked as failed and goes on with a clear colour.
        for (int i = 0; level && i < level->childCount(); ++i)
            if (level->GetChild(i)->gameObject().name() == kind)
                return level->GetChild(i)->gameObject().GetComponent<eng::SpriteRenderer>()->color();
        ADD_FAILURE() << "no " << kind << " in the level";
        return eng::Color::Clear();
    }

    // Differs from both skies written below, so a colour left over from a chapter cannot pass for
    // the scene's own.
    static constexpr eng::Color kScene = eng::Color::FromHex(0xCDEBF5);
};

TEST_F(ChapterLookScreenTest, EachLevelWearsItsChaptersLookAndTheMenusGetTheScenesSkyBack)
{
    // Two chapters of the main game, the second with a backdrop and a piece tint; nothing of Don't Drop.
    WriteLooks(R"({ "tinted": ["BallStatic1"],
                    "Main": [ { "sky": "#112233" },
                              { "sky": "#445566", "backdrop": "Sprites/Chapters/dunes", "pieces": "#808080" } ] })");
    const eng::Color grey = eng::Color::FromHex(0x808080);
    struct Case {
        const char* game;
        int level;
        eng::Color sky;
        bool backdrop;
        eng::Color tinted; // the listed kind; the unlisted one stays white everywhere
    };
    // 10 and 11 lie on either side of the chapter border and 20 is the last level of the second
    // chapter. Level 21 opens a third chapter the file does not describe, so it falls back to the
    // scene's look.
    for (Case c : {Case{"Main", 1, eng::Color::FromHex(0x112233), false, eng::Color::White()},
                   Case{"Main", 10, eng::Color::FromHex(0x112233), false, eng::Color::White()},
                   Case{"Main", 11, eng::Color::FromHex(0x445566), true, grey},
                   Case{"Main", 20, eng::Color::FromHex(0x445566), true, grey},
                   Case{"Main", 21, kScene, false, eng::Color::White()}, // past the file's chapters
                   Case{"DontDrop", 2, kScene, false, eng::Color::White()}}) {
        SCOPED_TRACE(testing::Message() << c.game << " " << c.level);
        Play(c.game, c.level);
        // The same checks run on the first attempt and on the one made by Retry, which has to put
        // the look on again. The second Retry leaves one more attempt, which Home then ends.
        for (const char* attempt : {"first attempt", "a retry"}) {
            SCOPED_TRACE(attempt);
            EXPECT_EQ(camera->backgroundColor(), c.sky);
            EXPECT_EQ(Backdrop() != nullptr, c.backdrop);
            // The DontDrop levels hold no pieces, and PieceColour would report a failure there.
            if (std::string(c.game) == "Main") {
                EXPECT_EQ(PieceColour("BallStatic1"), c.tinted);
                EXPECT_EQ(PieceColour("BallStatic2"), eng::Color::White());
            }
            controller->Retry();
            FramesUntilIdle(app);
        }
        controller->Home();
        FramesUntilIdle(app);
        EXPECT_EQ(camera->backgroundColor(), kScene) << "the menus get the scene's own colour back";
    }
}

TEST_F(ChapterLookScreenTest, ALooksFileThatCannotBeReadKeepsTheScenesLookAndSaysWhy)
{
    struct Case {
        const char* what;
        const char* file;
        const char* logged; // empty: allowed, nothing said
    };
    // The files go wrong at successive depths: the text itself, the top object, the class list, a
    // chapter, then its fields. The last file is valid but does not name Main, which is allowed
    // and must stay silent.
    for (Case c : {Case{"not JSON", "{ \"Main\": [", "malformed JSON"},
                   Case{"not an object", "[1, 2]", "is not an object of level classes"},
                   Case{"the class is not a list", R"({ "Main": { "background": ["#112233"] } })", "is not a list of chapters"},
                   Case{"a chapter is not an object", R"({ "Main": ["#112233"] })", "is not an object"},
                   Case{"no sky", R"({ "Main": [ { "backdrop": "Sprites/Chapters/dunes" } ] })", "has no \"sky\""},
                   Case{"a sky that is no colour", R"({ "Main": [ { "sky": "sky blue" } ] })", "\"sky\" is not a colour"},
                   Case{"a tint that is no colour", R"({ "Main": [ { "sky": "#112233", "pieces": 7 } ] })", "\"pieces\" is not a colour"},
                   Case{"a backdrop that is no text", R"({ "Main": [ { "sky": "#112233", "backdrop": 3 } ] })", "\"backdrop\" is not a text"},
                   Case{"the class is not named", R"({ "DontDrop": [ { "sky": "#112233" } ] })", ""}}) {
        SCOPED_TRACE(c.what);
        WriteLooks(c.file);
        // Opened before Play, because the looks are read and complained about while the level
        // starts.
        eng::LogCapture log;
        Play("Main", 1);
        EXPECT_EQ(camera->backgroundColor(), kScene);
        EXPECT_EQ(Backdrop(), nullptr);
        EXPECT_EQ(PieceColour("BallStatic1"), eng::Color::White());
        // An empty text ends at its first character and so means that no error naming
        // "ChapterLook" may be logged.
        if (*c.logged) EXPECT_TRUE(log.Contains(eng::Log::Level::Error, c.logged));
        else EXPECT_FALSE(log.Contains(eng::Log::Level::Error, "ChapterLook"));
        controller->Home();
        FramesUntilIdle(app);
    }
}

} // namespace
} // namespace modestest
