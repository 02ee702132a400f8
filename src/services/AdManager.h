#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Singletons.h"
#include "platform/core/Routine.h"

class AdNetworkAdapter;

// The advert scheduler, one object of the game scene. It keeps the reward action of the video
// being watched, closes interstitials for a while after a video is started, and turns the
// service's events (through its adapter) into the game's callbacks. Screens reach it only
// through App.
//
// Scene fields: "IsPersistence", "DebugLog" (every service event is logged), "AppKey" (the
// service's application key, 8 hexadecimal characters).
class AdManager : public Singleton<AdManager> {
    INKFROG_COMPONENT(AdManager, eng::Component)
public:
    static constexpr float INTERSTITIAL_ADS_WAIT_TO_NEXT_SHOW_SECONDS = 30.0f;
    // The pause between the service's "closed" and the game's callback.
    static constexpr float CLOSED_CALLBACK_DELAY_SECONDS = 0.1f;

    static void Reflect(eng::TypeBuilder<AdManager>& t);

    AdManager();
    ~AdManager() override;

    bool DebugLog = false;
    std::string AppKey = "4f1c9a2e";

    std::function<void()> Callback_Interstitial_Complete;
    std::function<void()> Callback_Rewarded_Complete;
    bool IsRewardWatchedFull = false;
    bool IsBannerReady = true;

    void Start() override;
    void OnApplicationPause(bool paused) override;

    void ShowBanner();
    void HideBanner();
    // Shows an interstitial when allowed; `onInterstitialAdClosed` runs 0.1 s after it closes.
    // Always returns false.
    bool ShowInterstitial(std::function<void()> onInterstitialAdClosed);
    // Closes interstitials for 30 s; a new wait replaces a running one.
    void InterstitialWaitReady();
    // Shows a rewarded video; `onWatchComplete` runs 0.1 s after it closes, only when it paid out.
    void ShowVideo(std::function<void()> onWatchComplete);

    // Interstitials are allowed and the service has one ready.
    bool IsInterstitialReady() const;
    // Interstitials are allowed (the gate), whatever the service holds.
    bool interstitialGateOpen() const { return m_IsInterstitialReady; }
    bool IsRewardedVideoAvailable() const;

    // Event sinks, called by the adapter.
    void Banner_Loaded();
    void Interstitial_Closed();
    void Rewarded_Rewarded();
    void Rewarded_Closed();

    AdNetworkAdapter& adapter() { return *m_Adapter; }

private:
    void EnsureInit();
    eng::Routine WaitInterstitialReady();
    eng::Routine RunAfterDelay(std::function<void()> action);

    std::unique_ptr<AdNetworkAdapter> m_Adapter;
    bool m_Initialised = false;
    bool m_IsInterstitialReady = true;
    eng::RoutineHandle InterstitialCoroutineReady;
};
