#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

class AdManager;

// The only code that talks to the advert mediation service: it initialises it, forwards the
// scheduler's requests, and turns the service's events into calls on the scheduler. With the
// scheduler's DebugLog set, every event is written to the error log behind "[AdNetwork]".
class AdNetworkAdapter {
public:
    AdNetworkAdapter() = default;
    ~AdNetworkAdapter();
    AdNetworkAdapter(const AdNetworkAdapter&) = delete;
    AdNetworkAdapter& operator=(const AdNetworkAdapter&) = delete;

    // Initialises every ad unit with the scheduler's application key, subscribes to the service's
    // events and asks for the first video and interstitial.
    void Init(AdManager* manager);

    bool IsRewardedVideoAvailable() const;
    // Shows the video when one is there; otherwise only asks for one.
    void ShowRewardedVideo();
    void RequestVideo();

    bool IsInterstitialReady() const;
    void LoadInterstitial();
    // Shows the interstitial when one is ready; otherwise asks the service to load one.
    void ShowInterstitial();

    // Displays a loaded banner (true), or requests a new one (false).
    bool ShowBanner();
    void RequestBanner();
    void HideBanner();

    bool IsNetworkReachable() const;
    void OnAppicationPause(bool isPaused);

    void DebugLog(const std::string& s) const;

    AdManager* adManager = nullptr;
    bool isBannerLoaded = false;
    bool isBannerShown = false;

private:
    void Subscribe();
    void Unsubscribe();

    // Removes each subscription when the adapter goes.
    std::vector<std::function<void()>> m_Unsubscribe;
};
