/*
 * Exercises the advert scheduler against the simulated network: when rewards and close actions
 * run, when interstitials are held back, and how banners, notices, logging and pausing behave. A
 * test creates an AdManager, asks it for an advert, then steps the world at 60 frames a second
 * until the simulated load, playback or delay has passed. Results are read from the manager, its
 * adapter, the static AdService state and the recorded notices. That static state outlives a
 * manager, so the fixture resets it around each test.
 */
#include "AdFixture.h"

#include "platform/log/LogCapture.h"
#include "services/AdNetworkAdapter.h"

namespace {

using eng::AdAvailability;
using eng::AdService;

TEST_F(AdTest, AWatchedVideoRunsItsActionATenthOfASecondAfterClosingOnce)
{
    AdManager* ads = MakeManager();
    int paid = 0;
    ads->ShowVideo([&] { ++paid; });
    WatchToTheEnd();
    EXPECT_EQ(paid, 0) << "the action waits 0.1 s after the close";
    // Three frames, half of the 0.1 s delay. The six frames below bring the total to 0.15 s, past
    // the delay with some margin.
    Seconds(0.05f);
    EXPECT_EQ(paid, 0);
    Seconds(0.1f);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(ads->IsRewardWatchedFull);
    EXPECT_FALSE(ads->Callback_Rewarded_Complete);
    // A further second of frames would expose an action that was run again.
    Seconds(1.0f);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdTest, AVideoClosedEarlyPaysNothingAndTheNextVideoReplacesItsAction)
{
    AdManager* ads = MakeManager();
    int first = 0, second = 0;
    ads->ShowVideo([&] { ++first; });
    CloseEarly();
    // Long enough for both the 0.1 s action delay, had there been a reward, and the 0.1 s load of
    // the next video.
    Seconds(1.0f);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(ads->Callback_Rewarded_Complete) << "kept until the next video";

    ads->ShowVideo([&] { ++second; });
    WatchToTheEnd();
    Seconds(0.2f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdTest, AVideoPaysOutWhileTheGameIsPaused)
{
    AdManager* ads = MakeManager();
    // Scaled time now stands still, so the playback, the end card and the action delay must all
    // run on unscaled time. If the advert did not, the loop in WatchToTheEnd would never finish.
    eng::Time::timeScale = 0.0f; // the coin shop over a play screen
    int paid = 0;
    ads->ShowVideo([&] { ++paid; });
    WatchToTheEnd();
    Seconds(0.2f);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdTest, StartingAVideoClosesInterstitialsForThirtySecondsAndAnotherVideoRestartsTheWait)
{
    AdManager* ads = MakeManager();
    Seconds(0.2f);
    ASSERT_TRUE(AdService::IsInterstitialReady()) << "the scheduler loads one at start-up";
    // The service call above only reports a loaded advert; the manager's answer also depends on
    // the gate, which is why it turns false below.
    EXPECT_TRUE(ads->IsInterstitialReady());

    // A null action is allowed: the video still plays and still closes the gate.
    ads->ShowVideo(nullptr);
    CloseEarly(); // the gate closes when a video starts, paid or not
    EXPECT_FALSE(ads->IsInterstitialReady());
    ads->ShowInterstitial([] {});
    Frames(1);
    EXPECT_EQ(AdService::currentAdvert(), nullptr) << "refused even though one is ready";

    // The second video starts about 20 s after the first. At the next check a gate timed from the
    // first alone would have opened at 30 s, so finding it closed proves the restart.
    Seconds(20.0f);
    ads->ShowVideo(nullptr);
    CloseEarly();
    Seconds(15.0f); // 35 s after the first video, 15 s after the second
    EXPECT_FALSE(ads->interstitialGateOpen());
    // This brings the wait to about 30.6 s after the second video started, counting the five
    // frames in CloseEarly.
    Seconds(15.5f);
    EXPECT_TRUE(ads->interstitialGateOpen());
    bool closed = false;
    ads->ShowInterstitial([&] { closed = true; });
    CloseInterstitial();
    Seconds(0.2f);
    EXPECT_TRUE(closed);
}

TEST_F(AdTest, AClosedInterstitialRunsItsActionOnceAndTheNextOneIsLoaded)
{
    AdManager* ads = MakeManager();
    Seconds(0.2f);
    int closed = 0;
    // The result is false even though an advert opens, as the assertions in CloseInterstitial
    // confirm, so callers cannot read false as "nothing was shown".
    EXPECT_FALSE(ads->ShowInterstitial([&] { ++closed; }));
    CloseInterstitial();
    EXPECT_EQ(closed, 0);
    Seconds(0.15f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads->Callback_Interstitial_Complete);
    // About 0.35 s after the close, more than the 0.1 s load time, and no request is made here:
    // the scheduler fetched the replacement itself.
    Seconds(0.2f);
    EXPECT_TRUE(AdService::IsInterstitialReady());
    Seconds(1.0f);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdTest, WithoutAnInterstitialTheSchedulerOnlyAsksForOne)
{
    AdManager* ads = MakeManager(AdAvailability::None);
    bool closed = false;
    ads->ShowInterstitial([&] { closed = true; });
    // Ten times the load time, so an advert that opened late or an action run without one would be
    // noticed.
    Seconds(1.0f);
    EXPECT_EQ(AdService::currentAdvert(), nullptr);
    EXPECT_FALSE(closed);
}

TEST_F(AdTest, WithNoVideoTheSchedulerTellsWhetherTheInternetOrTheVideosAreMissing)
{
    struct Case {
        AdAvailability mode;
        const char* title;
        const char* messageStart;
    };
    for (const Case& c : {Case{AdAvailability::Offline, "MISSING INTERNET", "To have <color=#FB12C3>Rewarded Video</color>"},
                          Case{AdAvailability::None, "NO VIDEOS", "There are <color=#FB12C3>no videos</color>"}}) {
        SCOPED_TRACE(c.title);
        // Each case needs a fresh world and an empty notice list, so the fixture is cycled by
        // hand. The first pass discards the set-up made by the test framework, and the framework's
        // own TearDown cleans up after the last pass.
        TearDown();
        SetUp();
        AdManager* ads = MakeManager(c.mode);
        bool paid = false;
        ads->ShowVideo([&] { paid = true; });
        Seconds(2.0f);
        EXPECT_FALSE(paid);
        EXPECT_EQ(AdService::currentAdvert(), nullptr);
        // An ASSERT, because the lines below index notices[0].
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].style, AdNotice::Style::Ok);
        EXPECT_EQ(notices[0].title, c.title);
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(notices[0].message.rfind(c.messageStart, 0), 0u) << notices[0].message;
        EXPECT_EQ(notices[0].button, "OKAY");
        EXPECT_TRUE(ads->interstitialGateOpen()) << "no video started, so the gate stays open";
    }
}

TEST_F(AdTest, TheBannerShowsAfterTheSecondLoadAndHidesOnRequest)
{
    AdManager* ads = MakeManager();
    int loads = 0;
    AdService::events().bannerLoaded.AddListener([&] { ++loads; });
    ads->ShowBanner();
    // Loads take 0.1 s each, so nine frames end between the first load and the second, and nine
    // more go past the second.
    Seconds(0.15f);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(AdService::IsBannerVisible()) << "the first load asks for another";
    Seconds(0.15f);
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(AdService::IsBannerVisible());
    EXPECT_TRUE(ads->adapter().isBannerShown);

    ads->HideBanner();
    EXPECT_FALSE(AdService::IsBannerVisible());
    // Hiding clears this flag but keeps the loaded banner, so the next call can show it without a
    // frame in between.
    EXPECT_FALSE(ads->IsBannerReady);
    ads->ShowBanner(); // loaded already: shown at once
    EXPECT_TRUE(AdService::IsBannerVisible());
}

TEST_F(AdTest, OldSmallPhonesNeverGetTheBannerAndAFailedLoadForgetsIt)
{
    // Set after SetUp, which resets FitReso, and before the manager exists, so the manager sees it
    // from its first frame.
    FitReso::IS_IPHONE_5S_BELOW = true;
    AdManager* ads = MakeManager();
    ads->ShowBanner();
    Seconds(1.0f);
    EXPECT_FALSE(AdService::IsBannerLoaded());
    FitReso::IS_IPHONE_5S_BELOW = false;

    // Both flags are raised by hand so that the failed load has something to clear.
    ads->adapter().isBannerLoaded = ads->adapter().isBannerShown = true;
    AdService::SetAvailability(AdAvailability::Offline);
    ads->adapter().RequestBanner();
    Seconds(0.2f);
    EXPECT_FALSE(ads->adapter().isBannerLoaded);
    EXPECT_FALSE(ads->adapter().isBannerShown);
}

TEST_F(AdTest, TheAdapterLogsServiceEventsOnlyWhenDebugLogIsSet)
{
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        TearDown();
        SetUp();
        eng::LogCapture log;
        // MakeManager is not used here because it runs frames before returning, too early for
        // DebugLog to be set. Starting with no adverts and switching to Available afterwards makes
        // the availability change happen while the flag is in force.
        eng::AdService::SetAvailability(AdAvailability::None);
        eng::GameObject* o = eng::GameObject::Create("AdManager");
        AdManager* ads = o->AddComponent<AdManager>();
        ads->DebugLog = debug;
        AdService::SetAvailability(AdAvailability::Available);
        Seconds(0.3f);
        ads->ShowVideo(nullptr);
        CloseEarly();
        Frames(1);
        AdService::SetAvailability(AdAvailability::Offline);
        ads->adapter().RequestBanner();
        Seconds(0.2f);
        for (const char* text : {"[AdNetwork] RequestVideo", "[AdNetwork] OnRewardedVideoAdOpenedEvent",
                                 "[AdNetwork] OnRewardedVideoAdStartedEvent", "[AdNetwork] OnRewardedVideoAdClosedEvent",
                                 "[AdNetwork] OnRewardedVideoAvailabilityChangedEvent",
                                 "[AdNetwork] OnBannerAdLoadFailedEvent: No internet connection"})
            EXPECT_EQ(log.Contains(eng::Log::Level::Error, text), debug) << text;
    }
}

TEST_F(AdTest, PausingTheApplicationReachesTheService)
{
    AdManager* ads = MakeManager();
    // Called directly on the component, so this covers the forwarding to the service and not how
    // the platform delivers a pause.
    ads->OnApplicationPause(true);
    EXPECT_TRUE(AdService::paused());
    ads->OnApplicationPause(false);
    EXPECT_FALSE(AdService::paused());
}

} // namespace
