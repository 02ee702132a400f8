#include "services/AdManager.h"

#include "platform/core/FitReso.h"
#include "services/AdNetworkAdapter.h"
#include "services/AdNotice.h"

INKFROG_REGISTER_COMPONENT(AdManager)

void AdManager::Reflect(eng::TypeBuilder<AdManager>& t)
{
    ReflectSingleton(t);
    t.Field("DebugLog", &AdManager::DebugLog);
    t.Field("AppKey", &AdManager::AppKey);
}

AdManager::AdManager() : m_Adapter(std::make_unique<AdNetworkAdapter>()) {}

AdManager::~AdManager() = default;

void AdManager::Start()
{
    if (isDuplicate()) return;
    EnsureInit();
}

// The start-up object may ask for the banner in the same first frame, before this object's own
// start; whichever comes first initialises the service.
void AdManager::EnsureInit()
{
    if (m_Initialised) return;
    m_Initialised = true;
    m_Adapter->Init(this);
    if (!InterstitialCoroutineReady) m_IsInterstitialReady = true;
}

void AdManager::OnApplicationPause(bool paused) { m_Adapter->OnAppicationPause(paused); }

void AdManager::ShowBanner()
{
    // Old small phones never get the banner: it would cover too much of the play field.
    if (FitReso::IS_IPHONE_5S_BELOW) return;
    EnsureInit();
    IsBannerReady = true;
    m_Adapter->ShowBanner();
}

void AdManager::HideBanner()
{
    IsBannerReady = false;
    m_Adapter->HideBanner();
}

bool AdManager::ShowInterstitial(std::function<void()> onInterstitialAdClosed)
{
    EnsureInit();
    if (m_IsInterstitialReady) {
        Callback_Interstitial_Complete = std::move(onInterstitialAdClosed);
        m_Adapter->ShowInterstitial();
    }
    return false;
}

void AdManager::InterstitialWaitReady()
{
    if (InterstitialCoroutineReady) StopRoutine(InterstitialCoroutineReady);
    m_IsInterstitialReady = false;
    InterstitialCoroutineReady = StartRoutine(WaitInterstitialReady());
}

eng::Routine AdManager::WaitInterstitialReady()
{
    co_await eng::WaitSeconds(INTERSTITIAL_ADS_WAIT_TO_NEXT_SHOW_SECONDS);
    m_IsInterstitialReady = true;
    InterstitialCoroutineReady = {};
}

void AdManager::ShowVideo(std::function<void()> onWatchComplete)
{
    EnsureInit();
    if (m_Adapter->IsRewardedVideoAvailable()) {
        InterstitialWaitReady();
        Callback_Rewarded_Complete = std::move(onWatchComplete);
        IsRewardWatchedFull = false;
        m_Adapter->ShowRewardedVideo();
        return;
    }
    if (!m_Adapter->IsNetworkReachable()) {
        AdNotice::Show(AdNotice::Style::Ok, "MISSING INTERNET",
                       "To have <color=#FB12C3>Rewarded Video</color>, Please make sure you have "
                       "<color=#356FE3>Internet Connection</color> :(",
                       "OKAY");
    } else {
        AdNotice::Show(AdNotice::Style::Ok, "NO VIDEOS",
                       "There are <color=#FB12C3>no videos</color> right now, please try later :(", "OKAY");
    }
}

bool AdManager::IsInterstitialReady() const { return m_IsInterstitialReady && m_Adapter->IsInterstitialReady(); }

bool AdManager::IsRewardedVideoAvailable() const { return m_Adapter->IsRewardedVideoAvailable(); }

void AdManager::Banner_Loaded()
{
    if (IsBannerReady) ShowBanner();
}

void AdManager::Interstitial_Closed()
{
    StartRoutine(RunAfterDelay([this] {
        std::function<void()> action = std::move(Callback_Interstitial_Complete);
        Callback_Interstitial_Complete = nullptr;
        if (action) action();
    }));
}

void AdManager::Rewarded_Rewarded() { IsRewardWatchedFull = true; }

void AdManager::Rewarded_Closed()
{
    StartRoutine(RunAfterDelay([this] {
        // A video closed before its reward keeps its action stored; the next video replaces it.
        if (!IsRewardWatchedFull || !Callback_Rewarded_Complete) return;
        std::function<void()> action = std::move(Callback_Rewarded_Complete);
        Callback_Rewarded_Complete = nullptr;
        IsRewardWatchedFull = false;
        action();
    }));
}

// The pause after "closed" is counted in real time: a video watched from the coin shop over a
// play screen runs while the game's time scale is 0, and its reward must still arrive.
eng::Routine AdManager::RunAfterDelay(std::function<void()> action)
{
    co_await eng::WaitRealSeconds(CLOSED_CALLBACK_DELAY_SECONDS);
    action();
}
