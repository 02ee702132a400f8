/*
 * Tests what follows a win in the main mode: the third-star offer, the result screen's entrance,
 * its free prize, rating button, level advance and buttons. The fixture runs the shipped mode
 * templates over thirty small levels with shortened adverts, and replaces the ad notice and the
 * rating prompt with recorders. Most tests store stars in the player record, jump to the result
 * with WinAndShowResult, and read the screen and the record. The offer test plays the whole
 * completion sequence instead. EndAttempt must come between two attempts, as the record and the
 * controller carry over.
 */
#include <any>
#include <string>
#include <vector>

#include "ModesFixture.h"
#include "economy/CosmeticDatabase.h"
#include "economy/FreePrizeManager.h"
#include "frame/FitReso.h"
#include "modes/CompleteStar.h"
#include "modes/Main.h"
#include "modes/MainModeGame.h"
#include "modes/MainModeResult.h"
#include "platform/ads/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "services/AppiraterManager.h"
#include "services/AdNotice.h"

namespace modestest {
namespace {

// Ink budget 0: every win earns 1 star by itself, so the stored stars decide what is shown.
constexpr const char* kLevel = R"(Metadata|0 0 0 1 1|{"ink":0}|)"
                               R"(Glass|3 -4.5 0 1 1|{"manualSmile":false}|)"
                               R"(BoardStatic|0 -5.8 0 1 1|{"size":{"x":12,"y":0.4}})";
// Also sets the star total shown on the result: 30 levels of 3 stars make 90.
constexpr int kLevelCount = 30;

// The shipped main mode with its play, result and third-star screens, over 30 small levels.
class MainResultTest : public ModesTest {
protected:
    // Modes and States are taken from the shipped assets here, so the tests run on the real
    // screens; only the levels are written by the fixture.
    void SetUp() override
    {
        ModesTest::SetUp();
        UseOwnAssets({"Items", "Sprites", "Cosmetics", "Animators", "Prefabs", "Modes", "States"});
        WriteAsset("Levels/Main/count", std::to_string(kLevelCount));
        for (int i = 1; i <= kLevelCount; ++i) WriteAsset("Levels/Main/level_" + std::to_string(i), kLevel);
        // A reference to the shared settings, so the changes apply to the service itself. They
        // last until TearDown resets it. The waits in the tests are chosen to fit these short
        // times.
        auto& ads = eng::AdService::settings();
        ads.loadSeconds = 0.1f;
        ads.videoSeconds = 0.5f;
        ads.endCardSeconds = 0.2f;
        // Keeps the titles only. The callback holds a pointer to this fixture, and so does the
        // rating prompt below.
        AdNotice::SetPresenter([this](AdNotice::Style, const std::string& title, const std::string&, const std::string&) {
            notices.push_back(title);
        });
        MainMode::Result::SetRatingPrompt([this] { ++ratingPrompts; });
        MakeController();
    }
    // The two callbacks point into this fixture and would dangle in the next test, so they are
    // removed before the rest is torn down. The advert service is reset last.
    void TearDown() override
    {
        MainMode::Result::SetRatingPrompt({});
        AdNotice::SetPresenter(nullptr);
        ModesTest::TearDown();
        eng::AdService::ResetForTests();
    }

    // Starts an attempt and gives the mode one frame to bring up its play screen. A failed ASSERT
    // leaves only this helper.
    void StartLevel(int level)
    {
        controller->StartGame("Main", level, false);
        ASSERT_NE(mode(), nullptr);
        Frame();
        ASSERT_NE(play(), nullptr);
    }
    Main* mode() const { return dynamic_cast<Main*>(controller->gameMode()); }
    MainMode::Game* play() const { return mode() ? mode()->gameState() : nullptr; }
    // Needs a running mode. The result is null if the state is missing or of another type.
    MainMode::Result* result() const { return dynamic_cast<MainMode::Result*>(mode()->FindStateByName("Result")); }
    // A level won and its result screen reached (without the third-star offer: not two stars).
    MainMode::Result* WinAndShowResult(int level)
    {
        StartLevel(level);
        // Goes to the result directly, without the completion sequence. The star pop-up is skipped
        // and the stars shown depend on what the test stored for the level beforehand.
        mode()->Load("Result");
        FramesUntilIdle(mode());
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(mode()->currentState(), result());
        return result();
    }
    // Ends the running attempt. The frame afterwards lets the teardown finish before another level
    // starts.
    void EndAttempt()
    {
        controller->TearDown();
        Frame();
    }
    // An unset reference counts as not active, so a check for a hidden button also passes where
    // the template has none. Reads the object's own flag, not whether its parents are active.
    static bool Active(const eng::Ref<eng::GameObject>& o) { return o && o->activeSelf(); }

    std::vector<std::string> notices;
    int ratingPrompts = 0;
};

// The win's completion sequence, with and without the third-star pop-up, up to the result screen.
TEST_F(MainResultTest, TheCompletionReachesTheResultWithOrWithoutTheThirdStarOffer)
{
    // None means that no offer may appear at all. NoVideoThenSkip taps the video button while no
    // advert is available and then gives up.
    enum class Answer { None, Skip, Watch, NoVideoThenSkip };
    struct Case {
        const char* name;
        int stored, earned;
        Answer answer;
        int shownStars;
        const char* replay;
    };
    // The label follows the stars shown: REPLAY when all three are held, RETRY when some are
    // missing. Watching lifts a win of 2 to 3 and so changes the label too, while a failed video
    // leaves it at RETRY.
    const Case cases[] = {
        {"three at once", 0, 3, Answer::None, 3, "REPLAY"},
        {"one on a level holding one", 1, 1, Answer::None, 1, "RETRY"},
        {"two, skipped", 0, 2, Answer::Skip, 2, "RETRY"},
        {"two, watched to the end", 1, 2, Answer::Watch, 3, "REPLAY"},
        {"two, no video to watch, then skipped", 0, 2, Answer::NoVideoThenSkip, 2, "RETRY"},
    };
    int level = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++level;
        // Set before the ad manager is created, so that its first load already meets the
        // availability this row wants.
        eng::AdService::SetAvailability(c.answer == Answer::NoVideoThenSkip ? eng::AdAvailability::None
                                                                            : eng::AdAvailability::Available);
        eng::GameObject* adObject = eng::GameObject::Create("AdManager");
        adObject->AddComponent<AdManager>();
        // Twice the advert's load time of 0.1 seconds, so a video is ready where one is available.
        Seconds(0.2f);
        notices.clear();
        record().CompleteLevel(level, c.stored);
        StartLevel(level);
        play()->Complete(c.earned);
        // Long enough for the offer to open after the win.
        Seconds(2.1f);
        auto* offer = dynamic_cast<CompleteStar*>(mode()->topPopup());
        // Stops the test on a mismatch in either direction: an offer that is missing, or one that
        // should not be there.
        ASSERT_EQ(offer != nullptr, c.answer != Answer::None);
        if (offer) {
            Seconds(1.0f); // the entrance
            // At full size the entrance of the pop-up has ended and its buttons stand in place.
            EXPECT_EQ(offer->m_ButtonSkip->gameObject().transform().localScale(), (eng::Vec2{1.0f, 1.0f}));
            if (c.answer == Answer::Watch) {
                offer->m_ButtonWatchVideo->Press();
                ASSERT_NE(eng::AdService::currentAdvert(), nullptr);
                EXPECT_EQ(mode()->topPopup(), offer) << "open while the video plays";
                while (eng::AdService::currentAdvert()) Frame();
                // The reward and the closing of the pop-up follow the video with a short delay.
                Seconds(0.3f);
            } else {
                if (c.answer == Answer::NoVideoThenSkip) {
                    offer->m_ButtonWatchVideo->Press();
                    // The tap on a video that cannot be shown brings a notice and no answer, so
                    // the completion sequence keeps waiting.
                    Frames(2);
                    EXPECT_EQ(notices, (std::vector<std::string>{"Sorry!"}));
                    EXPECT_EQ(mode()->topPopup(), offer) << "stays open without a video";
                }
                offer->m_ButtonSkip->Press();
                offer->m_ButtonSkip->Press(); // a second tap answers nothing and closes nothing
            }
            // Unlike in a test with a probe, nobody closes the pop-up by hand here: the answer
            // itself has to do it.
            EXPECT_EQ(mode()->popupCount(), 0u);
        }
        Frames(3);
        FramesUntilIdle(mode());
        ASSERT_EQ(mode()->currentState(), result());
        // The screen and the record must agree. After a watched video both say 3, although the win
        // earned 2.
        EXPECT_EQ(result()->star(), c.shownStars);
        EXPECT_EQ(record().LevelStars("Main", level), c.shownStars);
        EXPECT_EQ(result()->m_retryText->text(), c.replay);
        EndAttempt();
        // Every row creates its own ad manager, so this one has to go before the next row.
        eng::Destroy(adObject);
        Frame();
    }
}

// The entrance: everything pops in; the earned stars land in their slots, the rest stay empty.
TEST_F(MainResultTest, TheEntranceEndsWithTheEarnedStarsAndEveryButtonShown)
{
    // One star shows a mix of filled and empty slots, three stars the full set together with a
    // free prize.
    for (int stored : {1, 3}) {
        SCOPED_TRACE(stored);
        record().CompleteLevel(4, stored);
        MainMode::Result* screen = WinAndShowResult(4);
        ASSERT_EQ(screen->m_Stars.size(), 3u);
        // A single frame in, the entrance has begun but nothing has popped in yet.
        Frame();
        EXPECT_FLOAT_EQ(screen->m_Ribbon->alpha(), 0.0f) << "hidden at first";
        for (auto& slot : screen->m_BackgroundStars) EXPECT_FLOAT_EQ(slot->alpha(), 1.0f) << "the empty slots fill the panel from the start";
        EXPECT_EQ(screen->m_ButtonNext->transform().localScale(), (eng::Vec2{0.0f, 0.0f}));
        // Longer than the whole entrance, so the values below are the final ones.
        Seconds(6.0f);
        EXPECT_TRUE(screen->isEntranceDone());
        EXPECT_FLOAT_EQ(screen->m_Ribbon->alpha(), 1.0f);
        for (int i = 0; i < 3; ++i) {
            // An earned star covers its slot, and one that was not earned stays invisible. With 1
            // stored, only index 0 has alpha 1. The slots behind remain visible in both cases.
            EXPECT_FLOAT_EQ(screen->m_Stars[size_t(i)]->alpha(), i < stored ? 1.0f : 0.0f) << i;
            EXPECT_NEAR(screen->m_Stars[size_t(i)]->gameObject().transform().localScale().x, i < stored ? 1.0f : 1.0f, 1e-4f);
            EXPECT_FLOAT_EQ(screen->m_BackgroundStars[size_t(i)]->alpha(), 1.0f);
        }
        EXPECT_NEAR(screen->m_ButtonNext->transform().localScale().x, 1.0f, 1e-4f);
        for (auto& o : screen->m_AnimatedTransforms) EXPECT_NEAR(o->transform().localScale().x, 1.0f, 1e-4f) << o->name();
        // Three stars and no rating button: the free prize is offered, and keeps wobbling.
        EXPECT_EQ(screen->freePrizeButton() != nullptr, stored == 3);
        if (eng::GameObject* offer = screen->freePrizeButton()) {
            EXPECT_TRUE(offer->activeSelf());
            EXPECT_NEAR(offer->transform().localScale().x, 1.0f, 1e-4f);
            // The wobble passes through 0 again and again, so a single frame proves nothing; the
            // largest angle over 90 frames is compared instead.
            float swing = 0.0f;
            for (int f = 0; f < 90; ++f) {
                Frame();
                swing = std::max(swing, std::abs(offer->transform().localRotation()));
            }
            EXPECT_GT(swing, 2.0f);
        } else {
            EXPECT_FALSE(Active(screen->m_ButtonGacha));
        }
        EndAttempt();
    }
}

// A prize machine opened over the result covers it whole: the offers below step aside and come
// back when it closes.
TEST_F(MainResultTest, TheOffersStepAsideWhileAPrizeMachineCoversTheResult)
{
    // Three stars are needed for a free prize, which gives the offers something to show before the
    // machine opens.
    record().CompleteLevel(4, 3);
    MainMode::Result* screen = WinAndShowResult(4);
    Seconds(6.0f);
    ASSERT_TRUE(Active(screen->m_Offers));
    mode()->ShowPopup("GachaBall");
    // The screen reacts to the pop-up on its next frame, both when it opens and when it closes.
    Frame();
    EXPECT_FALSE(Active(screen->m_Offers));
    mode()->ClosePopup();
    Frame();
    EXPECT_TRUE(Active(screen->m_Offers));
    EndAttempt();
}

// A new player's first three-star result lends a skin for a video: the offer shows the skin and
// its price, and taking it puts the skin on for a day.
TEST_F(MainResultTest, AThreeStarResultLendsASkinForAVideo)
{
    // Written before the load below, and handed to the shared manager so that this test does not
    // depend on the shipped prize order.
    WriteAsset("FreePrizeSetting.json", R"({"user1": [4], "user2": [3], "template": [2]})");
    FreePrizeManager::Instance()->SetData(FreePrizeData::Load(FreePrizeManager::SETTINGS_PATH));
    eng::AdService::SetAvailability(eng::AdAvailability::Available);
    eng::GameObject* adObject = eng::GameObject::Create("AdManager");
    adObject->AddComponent<AdManager>();
    Seconds(0.2f);
    record().CompleteLevel(4, 3);
    MainMode::Result* screen = WinAndShowResult(4);
    ASSERT_EQ(screen->freePrizeButton(), screen->m_ButtonFreePen.Get()) << "the first offer is a pencil";
    // The screen gives only the name of the prize; the database has to know it, otherwise there
    // would be no price to show.
    const CosmeticPencil* pencil = CosmeticDatabase::Instance()->GetPencil(screen->freePrizeName());
    ASSERT_NE(pencil, nullptr);
    EXPECT_GE(pencil->price, FreePrizeConfig::Pencil);
    EXPECT_EQ(screen->m_ButtonFreePencilPriceText->text(), std::to_string(pencil->price));
    EXPECT_FALSE(Active(screen->m_ButtonGacha));

    // Calls the handler directly. It starts the video, and the prize is handed over only once the
    // video has ended.
    screen->GetFreePrize();
    while (eng::AdService::currentAdvert()) Frame();
    Seconds(0.3f);
    EXPECT_FALSE(Active(screen->m_ButtonFreePen)) << "taken once";
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Reward");
    EXPECT_EQ(alerts[0].message, "You received a pencil!\nwithin: 24 hours");
    // The lent skin is put on at once, not just unlocked.
    EXPECT_EQ(record().usedPencil, pencil->name);
    // The wall clock may tick over a second between the lending and this read.
    const std::int64_t left = CosmeticDatabase::Instance()->GetPencilUnlockLimitedDuration(pencil->name);
    // The time left can never exceed the lending time. Two seconds of slack below it cover a clock
    // that moved on since.
    EXPECT_LE(left, FreePrizeConfig::LEND_SECONDS);
    EXPECT_GE(left, FreePrizeConfig::LEND_SECONDS - 2);
    EndAttempt();
    eng::Destroy(adObject);
    Frame();
}

// Only a three-star result offers a free prize; below that no offer shows and the walk through the
// free-prize cycle stands still.
TEST_F(MainResultTest, OnlyAThreeStarResultOffersAFreePrizeAndAdvancesTheCycle)
{
    // Replaces the prize cycle with a small one, so a step in it can be seen in the record's user
    // type.
    WriteAsset("FreePrizeSetting.json", R"({"user1": [0], "user2": [1], "template": [0, 1]})");
    FreePrizeManager::Instance()->SetData(FreePrizeData::Load(FreePrizeManager::SETTINGS_PATH));
    struct Case {
        int stars;
        bool offer;
    };
    // Two stars are the closest case that must not offer a prize.
    const Case cases[] = {{1, false}, {2, false}, {3, true}};
    int level = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        ++level;
        record().CompleteLevel(level, c.stars);
        // Taken before the result is shown, as showing an offer moves the user type on.
        const int userType = record().userType;
        MainMode::Result* screen = WinAndShowResult(level);
        ASSERT_EQ(screen->star(), c.stars);
        EXPECT_EQ(screen->freePrizeButton() != nullptr, c.offer);
        if (!c.offer) {
            // Checks every kind of offer, since a null freePrizeButton alone would not reveal a
            // button left on by the template. The loop uses addresses and copies no references.
            for (const auto* button : {&screen->m_ButtonGacha, &screen->m_ButtonGachaBall, &screen->m_ButtonFreeWater,
                                       &screen->m_ButtonFreeGlass, &screen->m_ButtonFreePen})
                EXPECT_FALSE(Active(*button));
        }
        // Compares two booleans: the stored type has to change for three stars and must not change
        // for one or two. Reading it from storage shows that the step was saved.
        EXPECT_EQ(ReloadRecord().userType != userType, c.offer) << "the offer is drawn and stored only when shown";
        EndAttempt();
    }
}

// The current level moves to the one after the level won, but not into a locked chapter, and it
// stays at the last level when there is none after it.
TEST_F(MainResultTest, TheResultAdvancesTheCurrentLevelWhenTheNextChapterIsOpen)
{
    struct Case {
        const char* name;
        int level, totalStars, currentBefore, currentAfter;
    };
    // A chapter ends at level 10, and 24 stars open the next one. With 24 the current level
    // becomes 11; with 23 it keeps its old value of 7 and does not even move to 10. Level 30 has
    // no successor, so winning it sets the current level to 30 itself.
    const Case cases[] = {
        {"within a chapter", 5, 0, 5, 6},
        {"into an open chapter", 10, 24, 10, 11},
        {"into a locked chapter", 10, 23, 7, 7},
        {"the last level", kLevelCount, 90, 12, kLevelCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the total directly, without stars on the single levels. This lets a row sit exactly
        // on or just under the limit.
        record().stars = c.totalStars;
        record().ChooseLevel(c.currentBefore);
        record().Save();
        MainMode::Result* screen = WinAndShowResult(c.level);
        EXPECT_EQ(ReloadRecord().CurrentLevel("Main"), c.currentAfter) << "stored";
        EXPECT_EQ(record().stars, c.totalStars) << "the result grants nothing";
        EXPECT_EQ(screen->m_StarText->text(), std::to_string(c.totalStars) + "/90");
        EndAttempt();
    }
}

// From level 20 on, the rating button shows on one result screen in twenty, and then no free prize
// is offered even for three stars.
TEST_F(MainResultTest, TheRatingButtonComesOnceInTwentyFromLevelTwentyUntilRated)
{
    // Both levels hold three stars, so a missing prize on level 20 can only be due to the rating
    // button.
    record().CompleteLevel(19, 3);
    record().CompleteLevel(20, 3);
    MainMode::Result* screen = WinAndShowResult(19);
    EXPECT_FALSE(Active(screen->m_ButtonRateUs));
    EXPECT_EQ(record().rateCounter, 0) << "below level 20 the counter is left alone";
    EndAttempt();

    std::vector<int> shownAt;
    // 41 visits cover two full rounds of twenty and the start of a third, which shows that the
    // counter wraps.
    for (int visit = 1; visit <= 41; ++visit) {
        screen = WinAndShowResult(20);
        const bool shown = Active(screen->m_ButtonRateUs);
        if (shown) shownAt.push_back(visit);
        // The two exclude each other: on the visits with the rating button the prize is withheld,
        // and on the others it is there.
        EXPECT_EQ(screen->freePrizeButton() != nullptr, !shown) << visit;
        EndAttempt();
    }
    EXPECT_EQ(shownAt, (std::vector<int>{1, 21, 41}));
    // After 40 visits the counter is back at 0, and the 41st moves it to 1.
    EXPECT_EQ(ReloadRecord().rateCounter, 1);

    record().isRated = true;
    // A counter of 0 is the value at which the button showed on the first visit, so its absence
    // now comes from the rated flag alone.
    record().rateCounter = 0;
    record().CompleteLevel(25, 3);
    record().Save();
    screen = WinAndShowResult(25);
    EXPECT_FALSE(Active(screen->m_ButtonRateUs));
    EXPECT_EQ(record().rateCounter, 0);
    EXPECT_NE(screen->freePrizeButton(), nullptr);
    EndAttempt();
}

// Integer division gives the expected calls: 0 for visits 1 to 4, 1 for 5 to 9, and 2 at visit 10.
TEST_F(MainResultTest, EveryFifthResultScreenAsksForTheRatingPromptAndShopsDoNotCount)
{
    for (int visit = 1; visit <= 10; ++visit) {
        MainMode::Result* screen = WinAndShowResult(3);
        EXPECT_EQ(ratingPrompts, visit / 5) << visit;
        if (visit == 4) {
            // Back from a shop: nothing changes and nothing is counted.
            const int counter = record().rateCounter;
            // The argument names the state the player comes from. Entering from either shop is a
            // return to the same result, so neither counter may move.
            screen->Enter("Shop Coin");
            screen->Enter("Shop Cosmetic");
            EXPECT_EQ(eng::Prefs::Shared().GetInt(MainMode::Result::RATING_COUNT_PREF, 0), 4);
            EXPECT_EQ(record().rateCounter, counter);
        }
        EndAttempt();
    }
    // This counter is not reset by a prompt; it runs on past 5, and each multiple of five asks
    // again.
    EXPECT_EQ(eng::Prefs::Shared().GetInt(MainMode::Result::RATING_COUNT_PREF, 0), 10);
}

// Without a prompt of its own the fifth result screen asks the scene's rating object, which
// shows the "Support Us" box.
TEST_F(MainResultTest, TheFifthResultScreenShowsTheStoreRatingBox)
{
    // Removes the recorder that SetUp installed, since the rating object is asked only when no
    // prompt is set.
    MainMode::Result::SetRatingPrompt({});
    eng::GameObject::Create("AppiraterManager")->AddComponent<AppiraterManager>(); // as the game scene has it
    std::vector<std::string> boxes;
    // The callback refers to a local list, so it has to be removed before the test ends.
    AppiraterManager::SetAlert([&](const std::string& title, const std::string&, const std::string&, const std::string&) {
        boxes.push_back(title);
        return 1; // "Later"
    });
    for (int visit = 1; visit <= 5; ++visit) {
        // The returned screen is not needed; reaching it is what counts.
        WinAndShowResult(3);
        EXPECT_EQ(boxes.size(), visit == 5 ? 1u : 0u) << visit;
        EndAttempt();
    }
    AppiraterManager::SetAlert(nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"Support Us"});
}

// Each button only raises an event on the controller. The listeners note the names in order, so a
// button wired to the wrong event, or raising two, would show.
TEST_F(MainResultTest, TheButtonsRaiseTheControllersRequests)
{
    std::vector<std::string> heard;
    controller->next().AddListener([&] { heard.push_back("next"); });
    controller->goToLevel().AddListener([&] { heard.push_back("levels"); });
    controller->home().AddListener([&] { heard.push_back("home"); });
    controller->retry().AddListener([&] { heard.push_back("retry"); });
    MainMode::Result* screen = WinAndShowResult(3);
    // Waits out the entrance, as the buttons start at scale 0 and pop in with it.
    Seconds(6.0f);
    auto press = [&](const char* path) {
        // Paths are relative to the result screen's own object, so a renamed or moved button in
        // the template fails here with its path. The ASSERT leaves only the lambda.
        eng::Transform* t = screen->gameObject().transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        t->gameObject().GetComponent<eng::ui::Button>()->Press();
    };
    press("Panel/Next");
    press("Panel/Buttons/Levels");
    press("Panel/Buttons/Home");
    press("Panel/Buttons/Retry");
    EXPECT_EQ(heard, (std::vector<std::string>{"next", "levels", "home", "retry"}));
    EndAttempt();
}

// Builds the shipped states without starting a level, so a failure here points to the templates
// and not to the flow of the game.
TEST_F(ModesTest, TheShippedResultAndThirdStarTemplatesBuild)
{
    EXPECT_TRUE(eng::Templates::ValidateAll("Modes").empty()) << ::testing::PrintToString(eng::Templates::ValidateAll("Modes"));
    GStateManager* app = eng::GameObject::Create("App")->AddComponent<GStateManager>();
    // The third-star screen is looked up in the application's state manager here, not in the main
    // mode; the cast also checks that the template names the right type.
    auto* offer = dynamic_cast<CompleteStar*>(app->FindStateByName("CompleteStar"));
    ASSERT_NE(offer, nullptr);
    // The references that the template has to fill; one left unset would first show when the offer
    // opens.
    EXPECT_TRUE(offer->m_Star3 && offer->m_TitleText && offer->m_ButtonWatchVideo && offer->m_ButtonSkip);
}

} // namespace
} // namespace modestest
