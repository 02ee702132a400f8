/*
 * Connects AdManager to AdService in both directions. Requests go down as direct calls, mostly
 * guarded by a readiness check; events come back through the handlers that Subscribe registers,
 * and some of them call the scheduler. Init has to run first, since it stores the scheduler
 * pointer and registers the handlers. The two banner flags are shared state: the banner events and
 * ShowBanner and HideBanner change them, and ShowBanner decides by them. The destructor removes
 * the handlers, because they hold a pointer to this object.
 */
#include "services/AdNetworkAdapter.h"

#include "platform/ads/AdService.h"
#include "platform/log/Log.h"
#include "services/AdManager.h"

using eng::AdService;

AdNetworkAdapter::~AdNetworkAdapter() { Unsubscribe(); }

void AdNetworkAdapter::Init(AdManager* manager)
{
    // A null manager is accepted: the key is then empty, and the handlers and DebugLog test the
    // pointer before they use it.
    adManager = manager;
    const std::string key = manager ? manager->AppKey : std::string();
    AdService::Init(key, eng::AdUnit::RewardedVideo);
    AdService::Init(key, eng::AdUnit::Interstitial);
    AdService::Init(key, eng::AdUnit::Offerwall);
    AdService::Init(key, eng::AdUnit::Banner);
    AdService::ShouldTrackNetworkState(true);
    // The handlers have to be in place before the interstitial is requested below, or the outcome
    // of that load could go unheard.
    Subscribe();
    if (!AdService::IsRewardedVideoAvailable()) RequestVideo();
    if (!AdService::IsInterstitialReady()) AdService::LoadInterstitial();
}

bool AdNetworkAdapter::IsRewardedVideoAvailable() const { return AdService::IsRewardedVideoAvailable(); }

void AdNetworkAdapter::ShowRewardedVideo()
{
    if (AdService::IsRewardedVideoAvailable()) AdService::ShowRewardedVideo();
    else RequestVideo();
}

// The service fetches videos by itself; asking only leaves a trace.
void AdNetworkAdapter::RequestVideo() { DebugLog("RequestVideo"); }

bool AdNetworkAdapter::IsInterstitialReady() const { return AdService::IsInterstitialReady(); }

void AdNetworkAdapter::LoadInterstitial() { AdService::LoadInterstitial(); }

void AdNetworkAdapter::ShowInterstitial()
{
    if (AdService::IsInterstitialReady()) AdService::ShowInterstitial();
    else AdService::LoadInterstitial();
}

bool AdNetworkAdapter::ShowBanner()
{
    // Both flags matter: a banner that is loaded but not on screen is displayed, and any other
    // combination ends in a new request. After HideBanner the loaded flag is still set, so the
    // next call displays without loading again.
    if (isBannerLoaded && !isBannerShown) {
        isBannerShown = true;
        AdService::DisplayBanner();
        return true;
    }
    RequestBanner();
    return false;
}

void AdNetworkAdapter::RequestBanner()
{
    // The previous banner is dropped before a new one is loaded, so the two do not coexist.
    AdService::DestroyBanner();
    AdService::LoadBanner(eng::AdBannerPosition::Bottom);
}

void AdNetworkAdapter::HideBanner()
{
    if (!isBannerShown) return;
    isBannerShown = false;
    AdService::HideBanner();
}

bool AdNetworkAdapter::IsNetworkReachable() const { return AdService::IsNetworkReachable(); }

void AdNetworkAdapter::OnAppicationPause(bool isPaused) { AdService::OnApplicationPause(isPaused); }

void AdNetworkAdapter::DebugLog(const std::string& s) const
{
    if (adManager && adManager->DebugLog) eng::Log::Error("[AdNetwork] ", s);
}

void AdNetworkAdapter::Subscribe()
{
    // Dropping the old handlers first keeps a second Init from registering them twice, which would
    // report one reward to the scheduler two times.
    Unsubscribe();
    auto& e = AdService::events();
    // The epoch is remembered with each subscription. If the service's epoch has changed by the
    // time of removal, the listener id is taken as stale and RemoveListener is skipped.
    int epoch = AdService::epoch();
    // Each handler logs first, then tells the scheduler.
    auto on = [&](auto& event, auto handler) {
        int id = event.AddListener(handler);
        m_Unsubscribe.push_back([&event, id, epoch] {
            if (AdService::epoch() == epoch) event.RemoveListener(id);
        });
    };
    // The text is kept as a bare pointer, so only strings that outlive the subscription, such as
    // literals, may be passed.
    auto logOnly = [this](const char* text) { return [this, text] { DebugLog(text); }; };

    on(e.rewardedOpened, logOnly("OnRewardedVideoAdOpenedEvent"));
    on(e.rewardedClicked, logOnly("OnRewardedVideoAdClickedEvent"));
    on(e.rewardedStarted, logOnly("OnRewardedVideoAdStartedEvent"));
    on(e.rewardedEnded, logOnly("OnRewardedVideoAdEndedEvent"));
    on(e.rewardedAvailabilityChanged, [this](bool) { DebugLog("OnRewardedVideoAvailabilityChangedEvent"); });
    on(e.rewardedRewarded, [this](const eng::AdPlacement&) {
        DebugLog("OnRewardedVideoAdRewardedEvent");
        if (adManager) adManager->Rewarded_Rewarded();
    });
    on(e.rewardedShowFailed,
       [this](const eng::AdError& error) { DebugLog("OnRewardedVideoAdShowFailedEvent: " + error.description); });
    on(e.rewardedClosed, [this] {
        DebugLog("OnRewardedVideoAdClosedEvent");
        if (adManager) adManager->Rewarded_Closed();
    });

    on(e.interstitialReady, [] {});
    on(e.interstitialLoadFailed, [this](const eng::AdError&) { DebugLog("OnInterstitialAdLoadFailedEvent"); });
    on(e.interstitialShowSucceeded, logOnly("OnInterstitialAdShowSucceededEvent"));
    on(e.interstitialShowFailed, [this](const eng::AdError& error) {
        DebugLog("OnInterstitialAdShowFailedEvent received with message: " + error.description);
    });
    on(e.interstitialClicked, logOnly("OnInterstitialAdClickedEvent"));
    on(e.interstitialOpened, logOnly("OnInterstitialAdOpenedEvent"));
    on(e.interstitialClosed, [this] {
        DebugLog("OnInterstitialAdClosedEvent");
        // The next interstitial is requested before the scheduler hears of the closing, so the
        // load is already under way when Interstitial_Closed runs.
        AdService::LoadInterstitial();
        if (adManager) adManager->Interstitial_Closed();
    });

    on(e.bannerLoaded, [this] {
        DebugLog("OnBannerAdLoadedEvent");
        // The scheduler is told before the banner counts as loaded, so the first load after
        // start-up asks for a second one, and that one is displayed.
        if (adManager) adManager->Banner_Loaded();
        isBannerLoaded = true;
    });
    on(e.bannerLoadFailed, [this](const eng::AdError& error) {
        DebugLog("OnBannerAdLoadFailedEvent: " + error.description);
        // Clearing both flags makes the next ShowBanner request a new banner instead of displaying
        // one that is not there.
        isBannerLoaded = isBannerShown = false;
    });
    on(e.bannerClicked, logOnly("OnBannerAdClickedEvent"));
    on(e.bannerScreenPresented, logOnly("OnBannerAdScreenPresentedEvent"));
    on(e.bannerScreenDismissed, logOnly("OnBannerAdScreenDismissedEvent"));
    on(e.bannerLeftApplication, logOnly("OnBannerAdLeftApplicationEvent"));
}

void AdNetworkAdapter::Unsubscribe()
{
    for (auto& undo : m_Unsubscribe) undo();
    m_Unsubscribe.clear();
}
