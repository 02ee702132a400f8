/*
 * Drives the advert service through simulated frames and checks its state and the events it sends
 * for rewarded videos, interstitials and banners. The fixture shortens the service's timings and
 * has its listeners write to one journal, which the tests search for single entries or compare
 * whole to check the order. The service is static and shared between tests, so it is reset around
 * each one. A test sets the availability if it needs to, initialises the units, runs frames until
 * loading is done, and then shows or closes an advert.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdBannerView.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace {

using eng::AdAvailability;
using eng::AdService;
using eng::AdUnit;

// Eight hexadecimal digits. The malformed key test drops one, adds one and swaps one for a g, and
// Init refuses each of those.
constexpr const char* KEY = "4f1c9a2e";

// A fresh world and service with short timings; every service event is written to a journal.
class AdServiceTest : public ::testing::Test {
protected:
    // The resets come before the timings and listeners are put in, so that these apply to the
    // fresh service. The waits in the tests are worked out from these numbers: 0.2 s covers a
    // load, and a video with its end card lasts 1.5 s.
    void SetUp() override
    {
        eng::World::Get().Reset();
        eng::Time::Reset();
        AdService::ResetForTests();
        auto& s = AdService::settings();
        s.loadSeconds = 0.1f;
        s.videoSeconds = 1.0f;
        s.interstitialSeconds = 0.5f;
        s.endCardSeconds = 0.5f;
        auto& e = AdService::events();
        Note(e.rewardedOpened, "rewarded.opened");
        Note(e.rewardedStarted, "rewarded.started");
        Note(e.rewardedEnded, "rewarded.ended");
        Note(e.rewardedClosed, "rewarded.closed");
        Note(e.rewardedClicked, "rewarded.clicked");
        // Events that carry a value need their own listener, since Note takes only events without
        // one. Failures add their description to the entry, so a test can check the reason as
        // well.
        e.rewardedRewarded.AddListener([this](const eng::AdPlacement&) { journal.push_back("rewarded.rewarded"); });
        e.rewardedShowFailed.AddListener([this](const eng::AdError& x) { journal.push_back("rewarded.showFailed:" + x.description); });
        e.rewardedAvailabilityChanged.AddListener([this](bool on) { journal.push_back(on ? "available" : "unavailable"); });
        Note(e.interstitialReady, "interstitial.ready");
        Note(e.interstitialOpened, "interstitial.opened");
        Note(e.interstitialShowSucceeded, "interstitial.shown");
        Note(e.interstitialClosed, "interstitial.closed");
        e.interstitialLoadFailed.AddListener([this](const eng::AdError& x) { journal.push_back("interstitial.loadFailed:" + x.description); });
        e.interstitialShowFailed.AddListener([this](const eng::AdError& x) { journal.push_back("interstitial.showFailed:" + x.description); });
        Note(e.bannerLoaded, "banner.loaded");
        e.bannerLoadFailed.AddListener([this](const eng::AdError& x) { journal.push_back("banner.loadFailed:" + x.description); });
    }
    // The listeners capture this fixture, so they must not be called once it is gone.
    void TearDown() override
    {
        eng::World::Get().Reset();
        AdService::ResetForTests();
        eng::Time::Reset();
    }

    // The text is captured by value because the listener runs long after this call has returned.
    void Note(eng::Event<>& event, std::string text)
    {
        event.AddListener([this, text] { journal.push_back(text); });
    }
    // This alone starts a rewarded video loading; an interstitial or a banner also needs its own
    // load call.
    static void InitAll()
    {
        for (AdUnit u : {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Offerwall, AdUnit::Banner}) AdService::Init(KEY, u);
    }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) eng::World::Get().Frame(1.0f / 60.0f);
    }
    // Adding a half rounds to the nearest frame, so a product that lands just under a whole number
    // does not lose one: 1.1 s is 66 frames.
    static void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }
    // Compares whole entries, so a failure is found only when its reason is given too.
    bool Heard(const std::string& what) const
    {
        for (auto& j : journal)
            if (j == what) return true;
        return false;
    }

    std::vector<std::string> journal;
};

TEST_F(AdServiceTest, AVideoWatchedToTheEndPaysOutThenClosesItselfEvenWhileTheGameIsPaused)
{
    InitAll();
    EXPECT_FALSE(AdService::IsRewardedVideoAvailable()) << "a video takes a moment to load";
    Seconds(0.2f);
    ASSERT_TRUE(AdService::IsRewardedVideoAvailable());
    // Drops the "available" of the first load, so that the comparison at the end starts with the
    // show.
    journal.clear();

    eng::Time::timeScale = 0.0f; // the coin shop over a play screen pauses the game
    AdService::ShowRewardedVideo();
    ASSERT_NE(AdService::currentAdvert(), nullptr);
    EXPECT_FALSE(AdService::IsRewardedVideoAvailable()) << "the video on screen is used up";
    // Checked at 0.5 s, halfway through the video, then at 1.1 s, with the video over and the end
    // card up, then at 1.7 s. The card goes at about 1.5 s and the next load takes 0.1 s, so a new
    // video is ready by then.
    Seconds(0.5f);
    EXPECT_FALSE(Heard("rewarded.rewarded"));
    Seconds(0.6f);
    EXPECT_TRUE(AdService::currentAdvert()->finished());
    EXPECT_FALSE(Heard("rewarded.closed")) << "the end card is still up";
    Seconds(0.6f);
    EXPECT_EQ(AdService::currentAdvert(), nullptr);
    // The whole journal is compared, so the order counts: the reward comes after the end of the
    // video and before the close.
    std::vector<std::string> expected{"unavailable", "rewarded.opened", "rewarded.started", "rewarded.ended",
                                      "rewarded.rewarded", "rewarded.closed", "available"};
    EXPECT_EQ(journal, expected) << "the next video loads by itself once this one closed";
    EXPECT_TRUE(AdService::IsRewardedVideoAvailable());
}

TEST_F(AdServiceTest, AVideoClosedBeforeItsEndEarnsNothing)
{
    InitAll();
    Seconds(0.2f);
    AdService::ShowRewardedVideo();
    Seconds(0.5f);
    eng::AdOverlay* advert = AdService::currentAdvert();
    ASSERT_NE(advert, nullptr);
    // A rewarded video may be closed while it is still playing, unlike an interstitial, which
    // holds out until its countdown is over.
    EXPECT_TRUE(advert->canClose());
    advert->Close();
    // Longer than the video and its end card together, so a reward that was merely late would be
    // caught.
    Seconds(2.0f);
    EXPECT_TRUE(Heard("rewarded.closed"));
    EXPECT_FALSE(Heard("rewarded.rewarded"));
    EXPECT_FALSE(Heard("rewarded.ended"));
}

TEST_F(AdServiceTest, PausingTheApplicationHoldsTheCountdown)
{
    InitAll();
    Seconds(0.2f);
    AdService::ShowRewardedVideo();
    Frames(1);
    AdService::OnApplicationPause(true);
    // Three times the length of the video, so a countdown that ran on during the pause would have
    // finished.
    Seconds(3.0f);
    ASSERT_NE(AdService::currentAdvert(), nullptr);
    EXPECT_FALSE(AdService::currentAdvert()->finished());
    AdService::OnApplicationPause(false);
    Seconds(1.1f);
    EXPECT_TRUE(Heard("rewarded.rewarded"));
}

TEST_F(AdServiceTest, AnInterstitialClosesOnlyAfterItsCountdownAndMustBeLoadedAgain)
{
    InitAll();
    // Initialising does not load an interstitial, so this first show is refused with a reason of
    // its own.
    AdService::ShowInterstitial();
    Frames(1);
    EXPECT_TRUE(Heard("interstitial.showFailed:No interstitial is loaded"));
    AdService::LoadInterstitial();
    Seconds(0.2f);
    ASSERT_TRUE(Heard("interstitial.ready"));
    ASSERT_TRUE(AdService::IsInterstitialReady());

    AdService::ShowInterstitial();
    EXPECT_FALSE(AdService::IsInterstitialReady());
    eng::AdOverlay* advert = AdService::currentAdvert();
    ASSERT_NE(advert, nullptr);
    // Two frames are about 0.03 s of the 0.5 s countdown. The half second run below takes it past
    // the end.
    Frames(2);
    EXPECT_FALSE(advert->canClose());
    advert->Close(); // too early: ignored
    EXPECT_FALSE(advert->closed());
    Seconds(0.5f);
    ASSERT_TRUE(advert->canClose());
    advert->Close();
    Frames(1);
    EXPECT_TRUE(Heard("interstitial.opened"));
    EXPECT_TRUE(Heard("interstitial.shown"));
    EXPECT_TRUE(Heard("interstitial.closed"));
    // Nothing loads the next interstitial by itself, where a closed rewarded video is followed by
    // a new one.
    EXPECT_FALSE(AdService::IsInterstitialReady());
}

TEST_F(AdServiceTest, WithoutFillOrConnectionNothingLoadsAndEveryRequestIsRefused)
{
    struct Case {
        AdAvailability mode;
        bool reachable;
        std::string reason;
    };
    // Without fill the network still counts as reachable; offline it does not, and the reason
    // differs.
    for (const Case& c : {Case{AdAvailability::None, true, "No fill"}, Case{AdAvailability::Offline, false, "No internet connection"}}) {
        SCOPED_TRACE(eng::AdAvailabilityName(c.mode));
        // Gives the second row a fresh service within the same test. The journal is not emptied,
        // but the rows expect different reasons, so an entry from the first cannot satisfy the
        // second.
        TearDown();
        SetUp();
        // Set before InitAll, because initialising already starts a video loading.
        AdService::SetAvailability(c.mode);
        InitAll();
        AdService::LoadInterstitial();
        AdService::LoadBanner();
        Seconds(0.5f);
        EXPECT_EQ(AdService::IsNetworkReachable(), c.reachable);
        EXPECT_FALSE(AdService::IsRewardedVideoAvailable());
        EXPECT_FALSE(AdService::IsInterstitialReady());
        EXPECT_FALSE(AdService::IsBannerLoaded());
        AdService::ShowRewardedVideo();
        Frames(1);
        EXPECT_EQ(AdService::currentAdvert(), nullptr);
        EXPECT_TRUE(Heard("rewarded.showFailed:" + c.reason));
        EXPECT_TRUE(Heard("interstitial.loadFailed:" + c.reason));
        EXPECT_TRUE(Heard("banner.loadFailed:" + c.reason));
    }
}

TEST_F(AdServiceTest, ComingBackOnlineLoadsAVideoAgain)
{
    AdService::SetAvailability(AdAvailability::Offline);
    InitAll();
    AdService::ShouldTrackNetworkState(true);
    Seconds(0.5f);
    EXPECT_FALSE(AdService::IsRewardedVideoAvailable());
    // With tracking on, the change of availability is enough: the test makes no further Init or
    // load call before a video is ready.
    AdService::SetAvailability(AdAvailability::Available);
    Seconds(0.2f);
    EXPECT_TRUE(AdService::IsRewardedVideoAvailable());
    EXPECT_TRUE(Heard("available"));
}

TEST_F(AdServiceTest, AMalformedApplicationKeyInitialisesNothing)
{
    // Empty, seven digits, nine digits, and eight characters with one that is not hexadecimal.
    for (const char* key : {"", "4f1c9a2", "4f1c9a2e0", "4f1c9a2g"}) {
        AdService::Init(key, AdUnit::RewardedVideo);
        EXPECT_FALSE(AdService::IsInitialised(AdUnit::RewardedVideo)) << key;
    }
    AdService::ShowRewardedVideo();
    Frames(1);
    EXPECT_EQ(AdService::currentAdvert(), nullptr);
    // Capital letters are accepted as hexadecimal digits too.
    AdService::Init("ABCDEF09", AdUnit::RewardedVideo);
    EXPECT_TRUE(AdService::IsInitialised(AdUnit::RewardedVideo));
}

TEST_F(AdServiceTest, ALoadedBannerWaitsHiddenUntilDisplayedAndANewerRequestReplacesAPendingOne)
{
    InitAll();
    AdService::LoadBanner();
    // Two frames are well inside the 0.1 s load, so the banner is still pending when it is
    // destroyed.
    Frames(2);
    AdService::DestroyBanner(); // the pending load is dropped
    Seconds(0.3f);
    EXPECT_FALSE(Heard("banner.loaded"));
    AdService::LoadBanner();
    Seconds(0.2f);
    ASSERT_TRUE(AdService::IsBannerLoaded());
    // Loading does not put the banner on screen; that takes DisplayBanner.
    EXPECT_FALSE(AdService::IsBannerVisible());
    AdService::DisplayBanner();
    EXPECT_TRUE(AdService::IsBannerVisible());
    EXPECT_EQ(AdService::bannerView()->position(), eng::AdBannerPosition::Bottom);
    AdService::HideBanner();
    EXPECT_FALSE(AdService::IsBannerVisible());
}

TEST(AdAvailabilityWords, ParseTheCommandLineWords)
{
    EXPECT_EQ(eng::ParseAdAvailability("available"), AdAvailability::Available);
    EXPECT_EQ(eng::ParseAdAvailability("none"), AdAvailability::None);
    EXPECT_EQ(eng::ParseAdAvailability("offline"), AdAvailability::Offline);
    // The words are matched with their case, and an unknown or empty word gives no value rather
    // than a default.
    EXPECT_FALSE(eng::ParseAdAvailability("Offline").has_value());
    EXPECT_FALSE(eng::ParseAdAvailability("").has_value());
}

} // namespace
