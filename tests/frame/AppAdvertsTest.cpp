/*
 * Tests the two calls through which the game asks App for adverts, ShowVideo and
 * ShowInterstitialAd. A request passes through the AdManager to the simulated AdService, and its
 * outcome comes back as a callback, a notice or a change in App's static pacing values. These are
 * the time of the last paid video and a counter of interstitial requests. Being static, they
 * outlive a test, so the fixture resets them on both sides of each one. Time moves only when a
 * test runs frames, so loads and waits have to be stepped through explicitly.
 */
#include "services/AdFixture.h"

#include "frame/App.h"

namespace {

using eng::AdAvailability;
using eng::AdService;

// App's advert doors over a real scheduler and the simulated network.
class AppAdvertsTest : public AdTest {
protected:
    void SetUp() override
    {
        AdTest::SetUp();
        App::ResetAdPacingForTests();
    }
    void TearDown() override
    {
        AdTest::TearDown();
        App::ResetAdPacingForTests();
    }
    static bool InterstitialOnScreen()
    {
        // The kind must be checked as well, since a rewarded video is also a current advert.
        eng::AdOverlay* ad = AdService::currentAdvert();
        return ad && ad->kind() == eng::AdOverlay::Kind::Interstitial;
    }
};

TEST_F(AppAdvertsTest, TheVideoCallbackRunsOnTheFrameAfterThePayoutAndStampsTheRewardTime)
{
    MakeManager();
    int paid = 0;
    float stampedAt = -1.0f;
    int64_t paidFrame = -1;
    App::ShowVideo(nullptr, [&] {
        ++paid;
        // Reading the stamp inside the callback proves that App sets it before the caller's code
        // runs.
        stampedAt = App::s_LastRewardedAdWatched;
        paidFrame = eng::Time::frameCount;
    });
    AdManager* ads = AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    // Find the frame in which the scheduler runs its stored action (0.1 s after the close).
    WatchToTheEnd();
    int64_t payoutFrame = -1;
    while (paid == 0 && eng::Time::frameCount < 1000) {
        // The stored action is looked at before and after a single frame: present before and empty
        // after means that this frame made the payout. The frame limit ends the loop if no payout
        // comes.
        bool stored = bool(ads->Callback_Rewarded_Complete);
        Frames(1);
        if (stored && !ads->Callback_Rewarded_Complete && payoutFrame < 0) {
            payoutFrame = eng::Time::frameCount;
            EXPECT_EQ(paid, 0) << "not in the payout's own frame";
        }
    }
    ASSERT_EQ(paid, 1);
    EXPECT_EQ(paidFrame, payoutFrame + 1);
    // The loop stops right after the callback's frame, so the current time is still the time of
    // that frame.
    EXPECT_FLOAT_EQ(stampedAt, eng::Time::time);
    Seconds(1.0f);
    EXPECT_EQ(paid, 1);
}

TEST_F(AppAdvertsTest, AVideoClosedEarlyLeavesTheRewardTimeAndTheCallbackAlone)
{
    MakeManager();
    bool paid = false;
    App::ShowVideo(nullptr, [&] { paid = true; });
    CloseEarly();
    Seconds(1.0f);
    EXPECT_FALSE(paid);
    // The reset value is -60, a full minute before time zero, so a run does not begin inside the
    // pause that follows a paid video.
    EXPECT_FLOAT_EQ(App::s_LastRewardedAdWatched, -60.0f);
}

TEST_F(AppAdvertsTest, NoVideoOpensTheSorryAlertAndNothingElse)
{
    for (AdAvailability mode : {AdAvailability::None, AdAvailability::Offline}) {
        SCOPED_TRACE(eng::AdAvailabilityName(mode));
        // Running the fixture's steps by hand gives each mode its own notices and pacing, so
        // exactly one notice can be expected.
        TearDown();
        SetUp();
        AdManager* ads = MakeManager(mode);
        bool paid = false;
        App::ShowVideo(nullptr, [&] { paid = true; });
        Seconds(1.0f);
        EXPECT_FALSE(paid);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].style, AdNotice::Style::Alert);
        EXPECT_EQ(notices[0].title, "Sorry!");
        EXPECT_EQ(notices[0].message, "Ads is not available, try again later.");
        EXPECT_EQ(notices[0].button, "OK");
        // A refused video must not close the scheduler's gate for interstitials.
        EXPECT_TRUE(ads->interstitialGateOpen());
    }
}

TEST_F(AppAdvertsTest, AShownAndClosedInterstitialLetsTheNextRequestShowAtOnce)
{
    MakeManager();
    Seconds(0.2f);
    App::ShowInterstitialAd();
    ASSERT_TRUE(InterstitialOnScreen()) << "the first request of a run shows at once";
    EXPECT_EQ(App::s_InterstitialAdCounter, 0);
    CloseInterstitial();
    Seconds(0.15f);
    // From -1 the next request brings the counter to 0, which is an attempt, so there are no
    // skipped requests after an advert that was shown.
    EXPECT_EQ(App::s_InterstitialAdCounter, -1);
    Seconds(0.2f); // the next one loads
    App::ShowInterstitialAd();
    EXPECT_TRUE(InterstitialOnScreen());
}

TEST_F(AppAdvertsTest, ARequestThatFindsNoInterstitialWaitsForTheFourthRequestAfterIt)
{
    MakeManager(AdAvailability::None);
    // The pacing counter after each request: 0 marks an attempt (none could be shown).
    const std::vector<int> counterAfter{0, 1, 2, 3, 0, 1};
    for (size_t i = 0; i < counterAfter.size(); ++i) {
        App::ShowInterstitialAd();
        EXPECT_EQ(App::s_InterstitialAdCounter, counterAfter[i]) << "request " << i + 1;
    }
    // Once the network fills again, the attempt at the fourth request shows one.
    AdService::SetAvailability(AdAvailability::Available);
    // The loop left the counter at 1, so the two requests after loading make it 2 and 3 without
    // showing anything, although an advert is ready.
    AdService::LoadInterstitial();
    Seconds(0.2f);
    App::ShowInterstitialAd();
    App::ShowInterstitialAd();
    EXPECT_FALSE(InterstitialOnScreen());
    App::ShowInterstitialAd(); // counter reaches 4: attempt
    EXPECT_TRUE(InterstitialOnScreen());
}

TEST_F(AppAdvertsTest, WithinAMinuteOfAPaidVideoNoInterstitialIsAskedForAndTheCounterStandsStill)
{
    MakeManager();
    // A value in mid-count shows whether requests made during the pause are counted.
    App::s_InterstitialAdCounter = 2;
    App::ShowVideo(nullptr, [] {});
    WatchToTheEnd();
    Seconds(0.2f);
    float paidAt = App::s_LastRewardedAdWatched;
    ASSERT_GT(paidAt, 0.0f);
    Seconds(35.0f); // past the scheduler's 30-second gate, inside App's minute
    App::ShowInterstitialAd();
    App::ShowInterstitialAd();
    EXPECT_EQ(App::s_InterstitialAdCounter, 2);
    EXPECT_FALSE(InterstitialOnScreen());
    // Waits for what is left of the minute plus a small margin: paid at 2.5 and now at 37.7, that
    // is 2.5 + 60 - 37.7 + 0.1 = 24.9 seconds.
    Seconds(paidAt + 60.0f - eng::Time::time + 0.1f);
    App::ShowInterstitialAd(); // 3
    App::ShowInterstitialAd(); // 4: attempt
    EXPECT_EQ(App::s_InterstitialAdCounter, 0);
    EXPECT_TRUE(InterstitialOnScreen());
}

TEST_F(AppAdvertsTest, WithoutASchedulerTheDoorsRefuseQuietly)
{
    bool paid = false;
    App::ShowVideo(nullptr, [&] { paid = true; });
    App::ShowInterstitialAd();
    Frames(3);
    EXPECT_FALSE(paid);
    // Just the video request brings up a notice; the interstitial request fails without one.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, "Sorry!");
}

} // namespace
