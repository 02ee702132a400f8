#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/core/Event.h"

namespace eng {

class AdOverlay;
class AdBannerView;

// The advert mediation network, simulated on this machine so that every advert path of the game
// can be played and tested without an outside service.
//
// What the player sees:
//  - a rewarded video is a full-screen advert drawn above everything (it swallows every touch)
//    with a countdown and a close button; closing it before the countdown ends earns nothing,
//    watching to the end raises `rewardedEnded`, `rewardedRewarded` and, when it closes,
//    `rewardedClosed`;
//  - an interstitial is the same advert without a reward; it can be closed once its countdown
//    has run;
//  - the banner is a strip at the bottom of the window.
//
// How the network behaves is a setting (`SetAvailability`, from the command line's --ads):
// Available fills every request after a short loading time; None answers every request with
// "No fill"; Offline has no connection, so nothing loads and `IsNetworkReachable` is false.
//
// Everything runs on the main thread. Answers to requests (loaded, load failed, show failed)
// arrive as events on a later frame, as a real network's would; the advert's own events arrive
// from the frame in which they happen. Timings use real time: adverts play while the game is
// paused by a time scale of 0. The service's clock holds while the application is paused.
class AdService {
public:
    struct Settings {
        float loadSeconds = 0.5f;         // time a video, interstitial or banner takes to load
        float videoSeconds = 5.0f;        // length of a rewarded video
        float interstitialSeconds = 3.0f; // time before an interstitial can be closed
        float endCardSeconds = 2.0f;      // the end card stays this long before closing itself
    };

    struct Events {
        Event<> rewardedOpened, rewardedClicked, rewardedClosed, rewardedStarted, rewardedEnded;
        Event<bool> rewardedAvailabilityChanged;
        Event<const AdPlacement&> rewardedRewarded;
        Event<const AdError&> rewardedShowFailed;

        Event<> interstitialReady, interstitialShowSucceeded, interstitialClicked, interstitialOpened,
            interstitialClosed;
        Event<const AdError&> interstitialLoadFailed, interstitialShowFailed;

        Event<> bannerLoaded, bannerClicked, bannerScreenPresented, bannerScreenDismissed,
            bannerLeftApplication;
        Event<const AdError&> bannerLoadFailed;
    };

    static Events& events();
    static Settings& settings();

    // ---- Settings of the simulated network -------------------------------------------------
    static void SetAvailability(AdAvailability a);
    static AdAvailability availability();

    // ---- Operations --------------------------------------------------------------------------
    // Initialises one ad unit with the application key (8 hexadecimal characters). A malformed
    // key is logged and changes nothing.
    static void Init(const std::string& appKey, AdUnit unit);
    static bool IsInitialised(AdUnit unit);
    // With tracking on, a change of availability is reported through rewardedAvailabilityChanged.
    static void ShouldTrackNetworkState(bool track);
    static bool IsNetworkReachable();

    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo();

    static bool IsInterstitialReady();
    static void LoadInterstitial();
    static void ShowInterstitial();

    // Loads a banner of the adaptive smart size; it is shown by DisplayBanner once loaded.
    static void LoadBanner(AdBannerPosition position = AdBannerPosition::Bottom);
    static void DisplayBanner();
    static void HideBanner();
    static void DestroyBanner();
    static bool IsBannerLoaded();
    static bool IsBannerVisible();
    // How dark the banner is drawn (0..1): the game darkens it with the screen while a pop-up is
    // open. Kept for a banner loaded later.
    static void SetBannerDim(float alpha);
    static float bannerDim() { return s_BannerDim; }

    static void OnApplicationPause(bool paused);
    static bool paused() { return s_Paused; }

    // ---- What is on screen -----------------------------------------------------------------
    // The full-screen advert being shown, or null.
    static AdOverlay* currentAdvert();
    // The banner strip, or null when none is loaded.
    static AdBannerView* bannerView();

    // Clears every setting, unit, load, listener and view (tests start from here).
    static void ResetForTests();
    // Changes at every reset: listeners added before it are gone and must not be removed again.
    static int epoch() { return s_Epoch; }

    // ---- For the service's own objects ------------------------------------------------------
    // Advances the loads by `realSeconds` (the service's host object calls it every frame).
    static void Tick(float realSeconds);
    // The advert on screen has closed; `rewarded` tells which kind it was.
    static void OnAdvertClosed(bool rewarded);

private:
    struct Pending {
        float remaining;
        std::function<void()> action;
    };
    static void Post(float delay, std::function<void()> action);
    static void EnsureHost();
    static void ScheduleVideoLoad();
    static void SetVideoLoaded(bool loaded);
    static AdError Refusal();

    static inline AdAvailability s_Availability = AdAvailability::Available;
    static inline std::set<AdUnit> s_Units;
    static inline bool s_TrackNetwork = false;
    static inline bool s_Paused = false;
    static inline bool s_VideoLoaded = false;
    static inline bool s_VideoLoading = false;
    static inline bool s_InterstitialLoaded = false;
    static inline bool s_InterstitialLoading = false;
    static inline bool s_BannerLoaded = false;
    static inline float s_BannerDim = 0.0f;
    static inline int s_BannerGeneration = 0;
    static inline AdBannerPosition s_BannerPosition = AdBannerPosition::Bottom;
    static inline std::vector<Pending> s_Pending;
    static inline int s_Epoch = 0;
};

} // namespace eng
