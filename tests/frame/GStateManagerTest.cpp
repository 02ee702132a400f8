/*
 * These tests run a screen manager frame by frame and compare the journal that its probe screens
 * write with the expected order of calls. Load starts a switch that waits behind the fade overlay,
 * so a test requests a screen, runs frames and then looks at the current screen, the active flags
 * and the overlay. Pop-ups take another path: they stack over the current screen, act at once and
 * share one shield. The last group swaps the resource root for a temporary folder, to follow
 * screens that are made from templates when a manager does not list them.
 */
#include <filesystem>
#include <fstream>

#include "FrameTestSupport.h"
#include "frame/GFadeEffect.h"
#include "platform/log/LogCapture.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "support/TempDir.h"

namespace {

using Journal = std::vector<std::string>;

// The first Enter has empty brackets because there is no earlier screen to name. Menu is never
// entered, yet it must already know its manager and be inactive, since a later switch or pop-up
// relies on both.
TEST_F(FrameTest, StartEntersTheFirstScreenWithAnEmptyNameAndTicksOnlyIt)
{
    auto* m = MakeManager({"Menu", "Shop"}, "Shop");
    Frames(3);
    EXPECT_EQ(journal, (Journal{"Shop.Enter()"}));
    EXPECT_EQ(m->currentState(), Screen(m, "Shop"));
    EXPECT_TRUE(Screen(m, "Shop")->gameObject().activeSelf());
    EXPECT_FALSE(Screen(m, "Menu")->gameObject().activeSelf());
    EXPECT_EQ(Screen(m, "Menu")->manager(), m);
    EXPECT_GT(Screen(m, "Shop")->ticks, 0);
    EXPECT_EQ(Screen(m, "Menu")->ticks, 0);
}

TEST_F(FrameTest, SwitchExitsThenEntersBehindTheOverlayAndDropsASecondRequest)
{
    auto* m = MakeManager({"Menu", "Shop", "Setting"}, "Menu");
    Frames(1);
    GFadeEffect* fade = GFadeEffect::Instance();
    fade->SetDuration(0.25f);
    // This drops the entry written when Menu was entered. From here on an empty journal means that
    // the switch has not happened yet, which is what the loop below waits on.
    journal.clear();

    m->Load("Shop");
    m->Load("Setting"); // same frame: dropped
    EXPECT_TRUE(m->isBusy());
    EXPECT_TRUE(fade->canvas()->enabled());

    // The old screen is still current (and ticked) while the overlay fades in.
    float lastAlpha = -1.0f;
    // The loop stops at the frame in which the journal gets its first entry. Starting lastAlpha at
    // -1 lets the first comparison pass for an alpha of 0, and after that the overlay may hold or
    // rise but not fall.
    while (journal.empty()) {
        EXPECT_EQ(m->currentState(), Screen(m, "Menu"));
        EXPECT_GE(fade->canvasGroup()->alpha(), lastAlpha);
        lastAlpha = fade->canvasGroup()->alpha();
        Frames(1);
    }
    EXPECT_FLOAT_EQ(fade->canvasGroup()->alpha(), 1.0f);
    // Exit is given the name of the screen to come and Enter the name of the one left. Both stand
    // in the journal after a single frame, so the change-over is complete while the overlay is
    // opaque.
    EXPECT_EQ(journal, (Journal{"Menu.Exit(Shop)", "Shop.Enter(Menu)"}));
    EXPECT_EQ(m->currentState(), Screen(m, "Shop"));
    EXPECT_FALSE(Screen(m, "Menu")->gameObject().activeSelf());
    EXPECT_TRUE(Screen(m, "Shop")->gameObject().activeSelf());

    FramesUntilIdle(m);
    EXPECT_FALSE(fade->canvas()->enabled());
    EXPECT_FLOAT_EQ(fade->canvasGroup()->alpha(), 0.0f);
    EXPECT_EQ(journal.size(), 2u) << "the dropped request must not run later";

    // Idle again: a new request is honoured.
    m->Load("Setting");
    FramesUntilIdle(m);
    EXPECT_EQ(m->currentState(), Screen(m, "Setting"));
}

TEST_F(FrameTest, SwitchTimingFollowsTheFadeDurationInRealTimeEvenWhenPaused)
{
    auto* m = MakeManager({"Menu", "Shop"}, "Menu");
    Frames(1);
    GFadeEffect::Instance()->SetDuration(0.5f);
    // A time scale of 0 stops scaled time, so the switch can finish only if the fade and the hold
    // count real time.
    eng::Time::timeScale = 0.0f;
    m->Load("Shop");
    // 0.5 s in, 0.1 s held, 0.5 s out: about 66 frames of 1/60 s.
    int frames = FramesUntilIdle(m);
    // The sum is 0.5 + 0.1 + 0.5 = 1.1 s, and 1.1 x 60 = 66 frames. The tolerance of 3 leaves room
    // for a frame lost or gained where one phase passes to the next.
    EXPECT_NEAR(frames, 66, 3);
    EXPECT_EQ(m->currentState(), Screen(m, "Shop"));
}

// A request for the current screen is not treated as a no-op. Since the old and the new screen are
// the same object, it has to be switched off before it is switched on; the other order would leave
// it inactive, which the last check would catch.
TEST_F(FrameTest, LoadingTheCurrentScreenExitsAndReentersIt)
{
    auto* m = MakeManager({"Menu", "Game"}, "Game");
    Frames(1);
    journal.clear();
    m->Load("Game");
    FramesUntilIdle(m);
    EXPECT_EQ(journal, (Journal{"Game.Exit(Game)", "Game.Enter(Game)"}));
    EXPECT_TRUE(Screen(m, "Game")->gameObject().activeSelf());
}

TEST_F(FrameTest, ALockedScreenHoldsTheSwitchBehindAnOpaqueOverlay)
{
    auto* m = MakeManager({"Game", "Result"}, "Game");
    Frames(1);
    ProbeState* game = Screen(m, "Game");
    ProbeState* result = Screen(m, "Result");
    game->locked = true;
    journal.clear();
    m->Load("Result");
    // These frames are enough for the overlay to turn opaque and for Exit to be called. The lock
    // then stops the switch between Exit and Enter, so Result must still be inactive and the
    // manager busy.
    Frames(60);
    EXPECT_EQ(journal, (Journal{"Game.Exit(Result)"}));
    EXPECT_FALSE(result->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(GFadeEffect::Instance()->canvasGroup()->alpha(), 1.0f);
    EXPECT_TRUE(m->isBusy());
    int ticksWhileHeld = game->ticks;
    Frames(1);
    EXPECT_GT(game->ticks, ticksWhileHeld) << "the old screen stays current while it holds the switch";

    game->locked = false;
    FramesUntilIdle(m);
    EXPECT_EQ(journal, (Journal{"Game.Exit(Result)", "Result.Enter(Game)"}));
    EXPECT_EQ(m->currentState(), result);
}

TEST_F(FrameTest, PopupsStackBehindTheShieldInTheColourOfTheLastShown)
{
    auto* m = MakeManager({"Game", "CompleteStar", "Gacha"}, "Game");
    eng::GameObject* shieldObject = eng::GameObject::Create("Shield");
    auto* shield = shieldObject->AddComponent<eng::ui::Canvas>();
    // The shield is a canvas with an image on a child object. The manager gets both: the canvas is
    // what it enables and disables, and the image is what takes the pop-up's colour.
    auto* shieldImage = eng::GameObject::Create("Image", &shieldObject->transform())->AddComponent<eng::ui::Image>();
    m->SetShield(shield, shieldImage);
    // The two colours differ in hue and alpha, so the colour read later shows which pop-up set it.
    Screen(m, "CompleteStar")->SetShieldColor({1, 0, 0, 0.5f});
    Screen(m, "Gacha")->SetShieldColor({0, 0, 1, 0.7f});
    Frames(1);
    EXPECT_FALSE(shield->enabled());
    journal.clear();

    // No frame runs between these calls and the checks, so a pop-up has to open immediately,
    // without the overlay. The text passed along reaches the screen and shows in the journal;
    // without one the brackets stay empty.
    m->ShowPopup("CompleteStar", std::string("reward"));
    m->ShowPopup("Gacha");
    EXPECT_EQ(journal, (Journal{"CompleteStar.Popup(reward)", "Gacha.Popup()"}));
    EXPECT_TRUE(shield->enabled());
    EXPECT_EQ(m->popupCount(), 2u);
    EXPECT_EQ(m->currentState(), Screen(m, "Game")) << "a pop-up never becomes the current screen";
    int gachaTicks = Screen(m, "Gacha")->ticks;
    Frames(2);
    EXPECT_EQ(Screen(m, "Gacha")->ticks, gachaTicks) << "pop-ups are not ticked";

    // Pop-ups close in reverse order: Gacha was shown last and goes first. The shield stays
    // enabled while one is left and is disabled when the count falls from 1 to 0.
    m->ClosePopup();
    EXPECT_FALSE(Screen(m, "Gacha")->gameObject().activeSelf());
    EXPECT_TRUE(Screen(m, "CompleteStar")->gameObject().activeSelf());
    EXPECT_TRUE(shield->enabled());
    EXPECT_EQ(shieldImage->color(), eng::Color(0, 0, 1, 0.7f)) << "the shield keeps the closed pop-up's colour";
    m->ClosePopup();
    EXPECT_FALSE(shield->enabled());
    EXPECT_EQ(m->popupCount(), 0u);

    // Two are opened again so that CloseAllPopup has to empty a stack of more than one.
    m->ShowPopup("CompleteStar");
    m->ShowPopup("Gacha");
    m->CloseAllPopup();
    EXPECT_FALSE(shield->enabled());
    EXPECT_FALSE(Screen(m, "CompleteStar")->gameObject().activeSelf());
    EXPECT_FALSE(Screen(m, "Gacha")->gameObject().activeSelf());
    EXPECT_EQ(m->popupCount(), 0u);
}

// Screens that no manager lists are made once from their template and shared by every manager.
class SharedScreenTest : public FrameTest {
protected:
    // The folder gets one template that loads and one with a component type that cannot be made.
    // The first has an inner name unlike its file name, so a test can tell which of the two the
    // screen takes. The cache is cleared after the root changes, so that templates read under the
    // old root do not answer for the new one.
    void SetUp() override
    {
        FrameTest::SetUp();
        m_OldRoot = eng::Resources::Root();
        std::filesystem::create_directories(m_Assets.path() / "States");
        std::ofstream(m_Assets.path() / "States" / "Shop Coin.json")
            << R"({ "name": "Something Else", "components": [ { "type": "GState" } ] })";
        std::ofstream(m_Assets.path() / "States" / "Broken.json") << R"({ "name": "Broken", "components": [ { "type": "Nope" } ] })";
        eng::Resources::SetRoot(m_Assets.path());
        eng::Templates::ClearCache();
    }
    // The old root comes back and the cache is emptied again, so later tests do not see templates
    // from a folder that is about to be deleted.
    void TearDown() override
    {
        eng::Resources::SetRoot(m_OldRoot);
        eng::Templates::ClearCache();
        FrameTest::TearDown();
    }

private:
    testsupport::TempDir m_Assets;
    std::filesystem::path m_OldRoot;
};

TEST_F(SharedScreenTest, ATemplateScreenIsMadeOnceWithTheAskedNameAndFollowsTheLastManagerThatAsked)
{
    auto* app = MakeManager({"Menu"}, "Menu");
    auto* mode = MakeManager({"Game"}, "Game");
    Frames(1);

    // Menu is the one screen this manager lists, so the lookup falls through to the template. The
    // screen is made inactive, because finding it is not the same as entering it.
    GState* shop = app->FindStateByName("Shop Coin");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->gameObject().name(), "Shop Coin");
    EXPECT_FALSE(shop->gameObject().activeSelf());
    EXPECT_EQ(shop->manager(), app);

    EXPECT_EQ(mode->FindStateByName("Shop Coin"), shop) << "the second lookup finds the shared copy";
    // Ownership moves with the lookup: app asked first and owned the screen, and mode takes it
    // over by asking second. A manager that means to show a shared screen therefore has to look it
    // up itself first.
    EXPECT_EQ(shop->manager(), mode);
    EXPECT_EQ(GStateManager::globalStates().size(), 1u);

    // Own screens never change owner, even when another manager finds one of that name.
    EXPECT_EQ(app->FindStateByName("Menu")->manager(), app);

    mode->Load("Shop Coin");
    FramesUntilIdle(mode);
    EXPECT_EQ(mode->currentState(), shop);
    EXPECT_TRUE(shop->gameObject().activeSelf());
}

TEST_F(SharedScreenTest, UnknownOrBrokenScreensAreReportedByPathAndNothingSwitches)
{
    auto* m = MakeManager({"Menu"}, "Menu");
    Frames(1);
    // Nowhere has no template file at all, while Broken has one that cannot be built. Load and
    // ShowPopup must both give up before they change any state.
    for (const char* name : {"Nowhere", "Broken"}) {
        eng::LogCapture log;
        m->Load(name);
        EXPECT_FALSE(m->isBusy()) << name;
        EXPECT_EQ(m->currentState(), Screen(m, "Menu")) << name;
        m->ShowPopup(name);
        EXPECT_EQ(m->popupCount(), 0u) << name;
        EXPECT_TRUE(log.Contains(eng::Log::Level::Error, std::string("States/") + name)) << name;
    }
    // A failed lookup must leave no entry in the shared list, or a later lookup could find it
    // there.
    EXPECT_TRUE(GStateManager::globalStates().empty());
}

TEST_F(FrameTest, AMissingFirstScreenIsAnErrorNamingItsTemplate)
{
    // The capture starts before the manager is made, so the error is caught whether it is logged
    // during creation or in the first frame.
    eng::LogCapture log;
    auto* m = MakeManager({"Menu"}, "Nowhere");
    Frames(1);
    EXPECT_EQ(m->currentState(), nullptr);
    EXPECT_TRUE(log.Contains(eng::Log::Level::Error, "States/Nowhere"));
}

} // namespace
