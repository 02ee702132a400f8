/*
 * Drives the main mode's play screen through the game controller and checks what the player would
 * see: hint purchases, the tutorial, level tips, the countdown, the ink bar and the steps after a
 * win. The fixture writes its own mode template and levels, then makes the controller. StartLevel
 * begins an attempt and brings up the play screen; a test then acts on the screen or controller
 * and advances frames. TearDown followed by a frame ends one attempt before the next begins. The
 * player record outlives attempts, so tests prepare it before a start and read it back afterwards.
 */
#include <any>

#include "ModesFixture.h"
#include "modes/CompleteStarCallBack.h"
#include "modes/Game.h"
#include "platform/ui/Canvas.h"
#include "economy/PlayerData.h"
#include "modes/LevelTips.h"
#include "modes/Main.h"
#include "platform/core/Time.h"
#include "modes/MainModeGame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace modestest {
namespace {

// The main mode with its play screen wired as in the game; the result, the coin shop and the
// third-star offer are probes.
constexpr const char* kMainTemplate = R"({
  "name": "Main",
  "components": [ { "type": "Main", "m_FirstState": "Game", "m_GameState": "Game",
                    "m_States": ["Game", "Result", "Shop Coin", "CompleteStar"] } ],
  "children": [
    { "name": "Game",
      "components": [ { "type": "MainMode::Game", "m_ButtonHint01": "HintButton", "m_TextHintCount": "HintCount",
                        "m_TextPercentInk": "Percent", "m_SliderInkFill": "InkBar", "m_PanelTimer": "Timer",
                        "m_TextTimer": "Timer/Seconds", "m_TextLevel": "Level", "m_TextHintPrice": "Price",
                        "m_ButtonHint": "HintButton", "m_ButtonHintBuy": "BuyButton",
                        "m_StarImages": ["Star1", "Star2", "Star3"], "m_InkStarMarks": ["InkBar/Mark3", "InkBar/Mark2"],
                        "m_StarActive": "Sprites/UI/icon_star", "m_StarDeactive": "Sprites/UI/icon_star_empty",
                        "m_PanelLoss": "Loss", "m_TextLoss": "Loss/Reason", "m_ImageLossFace": "Loss/Face",
                        "m_FaceScared": "Sprites/Frog/face_dead", "m_FaceSad": "Sprites/Frog/face_sad",
                        "m_PanelTip": "Tip", "m_TextTip": "Tip/Text", "m_ImageTip": "Tip/Picture" } ],
      "children": [
        { "name": "HintButton", "components": [ { "type": "Image" }, { "type": "Button" } ] },
        { "name": "BuyButton", "components": [ { "type": "Image" }, { "type": "Button" } ] },
        { "name": "HintCount", "components": [ { "type": "Text" } ] },
        { "name": "Price", "components": [ { "type": "Text" } ] },
        { "name": "Level", "components": [ { "type": "Text" } ] },
        { "name": "Percent", "components": [ { "type": "Text" } ] },
        { "name": "InkBar", "components": [ { "type": "Image", "m_Type": "Filled" } ],
          "children": [ { "name": "Mark3", "components": [ { "type": "RectTransform", "m_AnchorMin": [0, 1], "m_AnchorMax": [0, 1] }, { "type": "Image" } ] },
                        { "name": "Mark2", "components": [ { "type": "RectTransform", "m_AnchorMin": [0, 1], "m_AnchorMax": [0, 1] }, { "type": "Image" } ] } ] },
        { "name": "Star1", "components": [ { "type": "Image" } ] },
        { "name": "Star2", "components": [ { "type": "Image" } ] },
        { "name": "Star3", "components": [ { "type": "Image" } ] },
        { "name": "Timer", "active": false, "children": [ { "name": "Seconds", "components": [ { "type": "Text" } ] } ] },
        { "name": "Loss", "active": false, "children": [ { "name": "Reason", "components": [ { "type": "Text" } ] },
                                                           { "name": "Face", "components": [ { "type": "Image" } ] } ] },
        { "name": "Tip", "active": false, "children": [ { "name": "Text", "components": [ { "type": "Text" } ] },
                                                          { "name": "Picture", "components": [ { "type": "Image" } ] } ] } ] },
    { "name": "Result", "components": [ { "type": "ProbeScreen" } ] },
    { "name": "Shop Coin", "components": [ { "type": "ProbeScreen" } ] },
    { "name": "CompleteStar", "components": [ { "type": "ProbeScreen" } ] } ] })";

// Ink 6 and a hint; one frog on a floor and a spout pouring a single drop far from it.
constexpr const char* kLevel =
    R"(Metadata|0 0 0 1 1|{"ink":6,"hints":[{"position":{"x":-2,"y":2,"z":0},"rotation":0,"points":[{"x":0,"y":0},{"x":2,"y":-1}]}]}|)"
    R"(Glass|3 -4.5 0 1 1|{"manualSmile":false}|)"
    R"(BoardStatic|0 -5.8 0 1 1|{"size":{"x":12,"y":0.4}}|)"
    R"(Pipe|-3 3 0 1 1|{"direction":2,"velocity":3.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":1})";

// Play-screen fixture: one small mode template and twenty identical levels, so a test picks a
// level number for its rules (tutorial, tip, label) and not for its layout.
class MainPlayScreenTest : public ModesTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the asset calls below build on it. UseOwnAssets names
        // the folders taken over, and Modes and Levels are not among them, so both are written
        // here.
        ModesTest::SetUp();
        UseOwnAssets({"Items", "Sprites", "Cosmetics", "Animators", "Prefabs"});
        WriteAsset("Modes/Main.json", kMainTemplate);
        WriteAsset("Levels/Main/count", "20");
        // The loop must write as many levels as the count file above says, here 20. Every level
        // has the same content, with an ink budget of 6 and one hint.
        for (int i = 1; i <= 20; ++i) WriteAsset("Levels/Main/level_" + std::to_string(i), kLevel);
        // Level 3 is the only one with a tip, which lets level 2 serve as the case without one.
        WriteAsset("Levels/Main/tips.json", R"([{"id": "hot", "level": 3, "text": "Red things burn your lines", "picture": "Sprites/Items/hot_ball"}])");
        // Made last, once the template, the levels and the tips are in place for it.
        MakeController();
    }

    // Starts an attempt and lets the mode enter its play screen.
    void StartLevel(int level, bool showHint = false)
    {
        // A failed ASSERT below returns from this helper only, not from the calling test, so a
        // test that goes on after a failed start would use a null screen.
        controller->StartGame("Main", level, showHint);
        ASSERT_NE(mode(), nullptr);
        // The mode exists as soon as StartGame returns, but its play screen becomes the current
        // state only with a frame.
        Frame();
        ASSERT_NE(screen(), nullptr);
        ASSERT_EQ(mode()->currentState(), screen());
    }
    // Null both without a running mode and when the running mode is of another type, since
    // dynamic_cast passes a null pointer through.
    Main* mode() const { return dynamic_cast<Main*>(controller->gameMode()); }
    MainMode::Game* screen() const { return mode() ? mode()->gameState() : nullptr; }
    // Needs a started level: screen() is null without a mode and is not checked here.
    eng::ui::Button* hintButton() const { return screen()->m_ButtonHint01.Get(); }
    ProbeScreen* probe(const std::string& name) const
    {
        // The cast is unchecked, so the name must be one of the template's probe states: Result,
        // Shop Coin or CompleteStar. Passing "Game" would treat the play screen as a probe.
        return static_cast<ProbeScreen*>(mode()->FindStateByName(name));
    }
    // Frames with the game screen's tick of the controller.
    void TickedFrames(int n)
    {
        // Frame alone does not tick the controller. Tests that depend on ticked values, such as
        // the countdown or the ink bar, must use this helper, which ticks once after each frame.
        for (int i = 0; i < n; ++i) {
            Frame();
            controller->Tick();
        }
    }
};

// Each row gives the hints and coins held, what happened before the tap, and the expected outcome.
// A token is spent before coins, coins pay only when there is no token, and a refused tap costs
// nothing.
TEST_F(MainPlayScreenTest, HintPurchasePaths)
{
    enum class Before { Nothing, Simulated, HintShown };
    struct Case {
        const char* name;
        int hints, coins;
        Before before;
        bool shown;
        int hintsAfter, coinsAfter;
        bool alert;
    };
    // With 2 hints and 0 coins, one token goes and 1 is left. With 0 hints and exactly 100 coins,
    // the price takes them all. The last two rows hold enough to pay, so their refusal comes from
    // the state of the attempt: the simulation already runs, or the hint is already out. Both
    // leave the record as it was.
    const Case cases[] = {
        {"a hint token", 2, 0, Before::Nothing, true, 1, 0, false},
        {"100 coins", 0, 100, Before::Nothing, true, 0, 0, false},
        {"after the first stroke", 2, 500, Before::Simulated, false, 2, 500, true},
        {"a second time", 0, 500, Before::HintShown, true, 0, 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The alerts gathered for an earlier row would otherwise be counted in this one.
        alerts.clear();
        record().hints = c.hints;
        record().coins = c.coins;
        // Saved before the start so that the stored record, which is read back below, begins with
        // this row's values.
        record().Save();
        StartLevel(4);
        if (c.before == Before::Simulated) controller->StartSimulation();
        if (c.before == Before::HintShown) controller->ShowHint();
        // Only the rows without a prior action demand an enabled button; after a simulation start
        // or a shown hint its state is left open here.
        ASSERT_TRUE(hintButton()->interactable() || c.before != Before::Nothing);

        // Calls the handler directly instead of pressing the button, so the refusal is reached
        // even when the button is disabled.
        screen()->OnButtonHint();
        EXPECT_EQ(controller->isHintShown(), c.shown);
        // The controller's flag and the drawn hint lines must agree: lines exist exactly when the
        // hint is shown.
        EXPECT_EQ(DrawController::Instance()->Hints().empty(), !c.shown);
        // An assertion that stops the test, because the next lines index alerts[0].
        ASSERT_EQ(alerts.size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(alerts[0].title, "Hint");
            EXPECT_EQ(alerts[0].message, "Can't show hint at this moment");
        } else {
            EXPECT_FALSE(hintButton()->interactable());
            EXPECT_EQ(screen()->m_TextHintCount->text(), std::to_string(c.hintsAfter)) << "the count is updated at once";
        }
        // Reads the record back from storage, which proves that the purchase was saved and not
        // just changed in memory.
        PlayerData& stored = ReloadRecord();
        EXPECT_EQ(stored.hints, c.hintsAfter);
        EXPECT_EQ(stored.coins, c.coinsAfter);
        // The attempt must be over before the next row starts level 4 again; the extra frame lets
        // the teardown finish.
        controller->TearDown();
        Frame();
    }
}

// 99 coins are one short of the price of 100, the closest case that must open the shop instead of
// paying.
TEST_F(MainPlayScreenTest, WithoutHintsAndTooFewCoinsTheCoinShopOpensAndFreezesTheGame)
{
    record().hints = 0;
    record().coins = 99;
    record().Save();
    StartLevel(4);
    screen()->OnButtonHint();
    EXPECT_FALSE(controller->isHintShown());
    // Checked before any frame has passed: time stops with the tap itself, not when the shop has
    // finished opening.
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 0.0f);
    // The switch to the shop takes several frames, and it has to complete although timeScale is 0.
    FramesUntilIdle(mode());
    EXPECT_EQ(mode()->currentState()->stateName(), "Shop Coin");
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 0.0f) << "the game stands still behind the shop";
    EXPECT_EQ(camera->cullingMask(), 0u) << "the level is hidden behind the shop";
    EXPECT_EQ(ReloadRecord().coins, 99);

    // Back from the shop the game runs and shows again.
    mode()->Load("Game");
    FramesUntilIdle(mode());
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.0f);
    EXPECT_NE(camera->cullingMask(), 0u);
    EXPECT_FLOAT_EQ(camera->transform().localZ(), -10.0f);
}

// StartLevel passes showHint as false here, so the hint on level 1 comes from the level being the
// first and not from the request. Level 2, started the same way, has neither tutorial nor hint.
TEST_F(MainPlayScreenTest, TheFirstLevelStartsWithTheTutorialAndTheHintShown)
{
    StartLevel(1);
    EXPECT_TRUE(DrawController::Instance()->isTutorial());
    EXPECT_TRUE(controller->isHintShown());
    EXPECT_FALSE(DrawController::Instance()->Hints().empty());
    // The hint is already out, so there is nothing left to buy and the button is off.
    EXPECT_FALSE(hintButton()->interactable());
    controller->TearDown();
    Frame();

    StartLevel(2);
    EXPECT_FALSE(DrawController::Instance()->isTutorial());
    EXPECT_FALSE(controller->isHintShown());
    EXPECT_TRUE(hintButton()->interactable());
}

TEST_F(MainPlayScreenTest, ALevelsTipShowsOnItsFirstPlayOnlyAndGoesAfterAWhile)
{
    // Asks for the screen anew on each call, since each attempt in this test may have its own
    // screen.
    auto tipShown = [&] { return screen()->m_PanelTip->activeSelf(); };
    StartLevel(2);
    EXPECT_FALSE(tipShown()) << "level 2 brings no tip";
    controller->TearDown();
    Frame();

    StartLevel(3);
    ASSERT_TRUE(tipShown());
    EXPECT_EQ(screen()->m_TextTip->text(), "Red things burn your lines");
    EXPECT_EQ(screen()->shownTip(), "hot");
    // The tip counts as seen once it appears, not when it goes away, so quitting early does not
    // bring it back.
    EXPECT_TRUE(LevelTips::IsSeen(PlayerData::Current().seenTips, "hot"));
    TickedFrames(10);
    EXPECT_TRUE(tipShown()) << "the tip stays a while";
    float waited = 0.0f;
    // The limit of 5000 frames ends the loop even if the tip never goes; the check after it then
    // fails instead of the test hanging.
    for (int i = 0; i < 5000 && tipShown(); ++i) {
        TickedFrames(1);
        waited += eng::Time::deltaTime;
    }
    EXPECT_FALSE(tipShown()) << "the tip goes after its time";
    // Only a lower bound of half the tip's time: the ten frames before the loop are not in the
    // sum, and the exact moment does not matter here.
    EXPECT_GT(waited, MainMode::Game::TIP_SECONDS * 0.5f);
    controller->TearDown();
    Frame();

    // Kept in the stored record: a restart, or the next run of the game, goes without it.
    PlayerData::ResetForTests();
    // The reset drops the record held in memory, so what Load brings back can only come from
    // storage, as after a restart of the game.
    PlayerData::Load();
    StartLevel(3);
    EXPECT_FALSE(tipShown());
    controller->TearDown();
}

// Tests the tip functions alone, on strings and without a controller. Seen tips are kept as one
// comma-separated string of ids.
TEST(LevelTips, ReadingAndMarkingTheTipsSeen)
{
    std::string error;
    // Five entries go in and two come out. An id with a comma would split in the seen list, level
    // 0 is below the first level, and an entry without an id could not be marked. The leading
    // comment line is accepted. Good entries survive bad neighbours.
    std::vector<LevelTip> tips = LevelTips::Parse(R"(// the tips
        [{"id": "hot", "level": 10, "text": "Red things burn your lines", "picture": "Sprites/Items/hot_ball"},
         {"id": "zone", "level": 9, "text": "No drawing here"},
         {"id": "a,b", "level": 4, "text": "comma"}, {"id": "x", "level": 0, "text": "zero"}, {"level": 5, "text": "no id"}])", error);
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_FALSE(error.empty()) << "the malformed entries are named";
    EXPECT_EQ(tips[0].picture, "Sprites/Items/hot_ball");
    // The root has to be an array; an object gives an empty list.
    EXPECT_TRUE(LevelTips::Parse("{}", error).empty());

    struct Case {
        int level;
        const char* seen;
        const char* due; // "" when none
    };
    // A tip is due only on its exact level, so level 11 has none. Ids are compared whole:
    // "hotter,ho" contains the letters of "hot" but not the id, so the tip stays due, and "zones"
    // does not hide "zone". The position in the list does not matter.
    const Case cases[] = {
        {10, "", "hot"}, {9, "", "zone"}, {11, "", ""}, {10, "hot", ""}, {10, "zone,hot", ""},
        {10, "hotter,ho", "hot"}, {9, "hot,zone", ""}, {9, "zones", "zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " seen " + c.seen);
        std::optional<LevelTip> due = LevelTips::Due(tips, c.level, c.seen);
        // An empty optional is compared as an empty string, which matches the rows that expect no
        // tip.
        EXPECT_EQ(due ? due->id : "", c.due);
    }
    EXPECT_EQ(LevelTips::MarkSeen("", "hot"), "hot");
    // New ids go to the end behind a comma. Marking an id twice leaves the list unchanged, so it
    // does not grow with replays.
    EXPECT_EQ(LevelTips::MarkSeen("zone", "hot"), "zone,hot");
    EXPECT_EQ(LevelTips::MarkSeen("zone,hot", "hot"), "zone,hot");
}

// Covers the labels at the start, then a run that is lost when the countdown ends, then the buy
// button that replaces the hint button when no hint is left.
TEST_F(MainPlayScreenTest, TheScreenShowsTheLevelTheHintsAndTheCountdownInItsLastSeconds)
{
    record().hints = 3;
    StartLevel(7);
    TickedFrames(1);
    EXPECT_EQ(screen()->m_TextLevel->text(), "Level 7");
    EXPECT_EQ(screen()->m_TextHintPrice->text(), "100");
    EXPECT_EQ(screen()->m_TextHintCount->text(), "3");
    EXPECT_EQ(screen()->m_TextPercentInk->text(), "100%");
    // The bar's range is the level's ink budget of 6, and nothing is drawn yet, so the value is at
    // the maximum.
    EXPECT_FLOAT_EQ(screen()->inkBarMax(), 6.0f);
    EXPECT_FLOAT_EQ(screen()->inkBarValue(), 6.0f);
    EXPECT_TRUE(screen()->m_ButtonHint->activeSelf());
    EXPECT_FALSE(screen()->m_ButtonHintBuy->activeSelf());
    for (auto& star : screen()->m_StarImages) EXPECT_EQ(star->sprite(), screen()->m_StarActive);

    controller->StartSimulation();
    std::vector<std::string> shown;
    // Gives up after six seconds' worth of frames if the attempt never finishes. The text is read
    // after the tick, so the frame on which the attempt ends is recorded too.
    for (int i = 0; i < int(6.0f / kFrame) && !controller->isFinished(); ++i) {
        TickedFrames(1);
        const std::string s = screen()->m_PanelTimer->activeSelf() ? screen()->m_TextTimer->text() : "-";
        // Stores changes only: many frames showing "3" become one entry, and "-" stands for a
        // hidden timer panel.
        if (shown.empty() || shown.back() != s) shown.push_back(s);
    }
    // The notice of the loss takes the countdown's place.
    EXPECT_EQ(shown, (std::vector<std::string>{"-", "3", "2", "1", "-"}));
    EXPECT_TRUE(screen()->m_PanelLoss->activeSelf());
    EXPECT_EQ(screen()->m_TextLoss->text(), "Out of candy") << "the countdown ran out";
    EXPECT_EQ(screen()->m_ImageLossFace->sprite(), screen()->m_FaceSad);
    EXPECT_FALSE(controller->isRetrying()) << "the player reads why before the restart";
    // Two frames beyond the notice time absorb rounding in the division and the frame on which the
    // restart begins.
    TickedFrames(int(GameController::LOSS_NOTICE_SECONDS / kFrame) + 2);
    EXPECT_TRUE(controller->isRetrying());

    // Changed in memory only; the next start of the level picks the value up without a save.
    record().hints = 0;
    controller->TearDown();
    Frame();
    StartLevel(7);
    TickedFrames(1);
    EXPECT_FALSE(screen()->m_ButtonHint->activeSelf());
    EXPECT_TRUE(screen()->m_ButtonHintBuy->activeSelf());
}

// The ink bar marks where the third and the second star are lost, and each mark empties with its star.
TEST_F(MainPlayScreenTest, TheInkBarMarksWhereEachStarIsLost)
{
    StartLevel(7); // a budget of 6
    TickedFrames(1);
    const auto& marks = screen()->m_InkStarMarks;
    ASSERT_EQ(marks.size(), 2u);
    // The marks are placed through their anchors, as a fraction of the bar's width, so they keep
    // their place at any bar size.
    auto anchor = [&](size_t i) { return marks[i]->gameObject().GetComponent<eng::ui::RectTransform>()->anchorMin(); };
    // The bar shows the ink left. The third star goes when 2 of 6 are used, leaving 4/6 = 2/3; the
    // second goes at 4 used, leaving 2/6 = 1/3.
    EXPECT_NEAR(anchor(0).x, 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(anchor(1).x, 1.0f / 3.0f, 1e-4f);
    EXPECT_EQ(anchor(0).y, 1.0f) << "the layout keeps its height";
    struct Step {
        float to;              // the stroke grows to this x, from x = -4 (ink used = 4 + x)
        bool third, second;    // the marks still full
    } steps[] = {{-2.2f, true, true}, {-1.8f, false, true}, {0.2f, false, false}};
    // One press for the whole loop: each move extends the same stroke, so the ink used adds up.
    // The steps use 1.8, 2.2 and 4.2, on either side of the limits at 2 and 4.
    Press({-4, 1});
    for (const Step& s : steps) {
        SCOPED_TRACE(s.to);
        MoveTo({s.to, 1});
        TickedFrames(1);
        // A mark has no flag of its own; the sprite it carries tells whether it is full.
        EXPECT_EQ(marks[0]->sprite() == screen()->m_StarActive, s.third);
        EXPECT_EQ(marks[1]->sprite() == screen()->m_StarActive, s.second);
    }
}

// The stars of a win reach the record, and a two-star win is offered the third for a video.
TEST_F(MainPlayScreenTest, TheCompletionRecordsTheBestStarsAndOffersTheThirdForTwo)
{
    enum class Answer { None, Skip, Watch };
    struct Case {
        const char* name;
        int stored, earned;
        Answer answer;
        int storedAfter, totalGain;
    };
    // The better of the stored and the earned stars counts. With 2 stored and 1 earned the best is
    // still 2, so the offer comes. With 1 stored and 2 earned, skipping gains 1 star in total;
    // with 0 stored, watching gains all 3.
    const Case cases[] = {
        {"three stars at once", 0, 3, Answer::None, 3, 3},
        {"two on a level holding three", 3, 2, Answer::None, 3, 0},
        {"one on a level holding two", 2, 1, Answer::Skip, 2, 0},
        {"two, skipped", 1, 2, Answer::Skip, 2, 1},
        {"two, watched", 0, 2, Answer::Watch, 3, 3},
    };
    int level = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row plays a fresh level, 3 to 7, so the stars of one row cannot leak into another.
        ++level;
        record().CompleteLevel(level, c.stored);
        // Taken after the stored stars are in, so the difference checked later is what this
        // attempt alone added.
        const int total = record().stars;
        StartLevel(level);
        g_Journal.clear();
        screen()->Complete(c.earned);
        // The offer must come between 1.9 and 2.1 seconds after the win: nothing has been handed
        // over at this point, while the stars are recorded already.
        Seconds(1.9f);
        EXPECT_EQ(probe("CompleteStar")->payload.has_value(), false);
        EXPECT_EQ(record().LevelStars("Main", level), std::max(c.stored, c.earned)) << "recorded at the win";
        Seconds(0.2f);
        const bool offered = std::max(c.stored, c.earned) == 2;
        // Counts entries since the journal was cleared for this row, so a pop-up opened twice
        // would fail as well.
        ASSERT_EQ(std::count(g_Journal.begin(), g_Journal.end(), "CompleteStar.Popup"), offered ? 1 : 0);
        if (offered) {
            Frames(30);
            EXPECT_EQ(mode()->currentState(), screen()) << "the result waits for the answer";
            // any_cast throws if the payload is empty or of another type; the count above has made
            // sure that the pop-up was opened.
            auto payload = std::any_cast<CompleteStarCallBack>(probe("CompleteStar")->payload);
            payload.callback(c.answer == Answer::Watch);
            payload.callback(true); // a second answer changes nothing
            // The probe does not close itself on an answer, so the test closes it to let the
            // sequence go on.
            mode()->ClosePopup();
        }
        Frames(3); // the sequence goes on and starts the switch
        FramesUntilIdle(mode());
        EXPECT_EQ(mode()->currentState()->stateName(), "Result");
        EXPECT_EQ(screen()->isWatchedCompleteStars(), c.answer == Answer::Watch);
        EXPECT_EQ(record().LevelStars("Main", level), c.storedAfter);
        EXPECT_EQ(record().stars - total, c.totalGain);
        // An old payload would break the next row's check that nothing was handed over before the
        // offer.
        probe("CompleteStar")->payload.reset();
        controller->TearDown();
        Frame();
    }
}

// Runs on the base fixture, so it loads the shipped templates and levels. It catches a template
// that no longer fits the code, such as a missing state or an unset reference.
TEST_F(ModesTest, TheShippedModeAndGameScreenTemplatesBuild)
{
    EXPECT_TRUE(eng::Templates::ValidateAll("Modes").empty()) << ::testing::PrintToString(eng::Templates::ValidateAll("Modes"));
    MakeController();
    controller->StartGame("Main", 1, false);
    auto* main = dynamic_cast<Main*>(controller->gameMode());
    ASSERT_NE(main, nullptr);
    Frame();
    ASSERT_NE(main->gameState(), nullptr);
    EXPECT_EQ(main->currentState(), main->gameState());
    EXPECT_FALSE(main->gameState()->m_ButtonHint01->interactable()) << "level 1 opens with the hint";
    // The shield object is part of the template, but it has to start disabled so that drawing
    // input reaches the level.
    EXPECT_FALSE(main->gameState()->m_Shield->enabled()) << "the shield would swallow every stroke";
    ASSERT_NE(main->FindStateByName("Result"), nullptr);

    // The application's game screen comes from its shared template.
    GStateManager* app = eng::GameObject::Create("App")->AddComponent<GStateManager>();
    // This is the application's own state named "Game", of type Game, and not the MainMode::Game
    // screen inside the main mode.
    GState* screen = app->FindStateByName("Game");
    ASSERT_NE(dynamic_cast<Game*>(screen), nullptr);
    controller->TearDown();
}

} // namespace
} // namespace modestest
