/*
 * Passes advert requests from screens to AdManager and opens the store page through an installed
 * callback. Two static values pace the interstitials: a request counter and the time of the last
 * reward. ShowVideo writes that time when it pays out, and ShowInterstitialAd reads it to keep
 * quiet afterwards.
 */
#include "frame/App.h"

#include "frame/CoroutineHelper.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "services/AdManager.h"
#include "services/AdNotice.h"

void App::ShowInterstitialAd(eng::Object*)
{
    eng::Log::Info("App: interstitial advert requested (pacing counter ", s_InterstitialAdCounter, ")");
    // Requests in the quiet period return before the counter moves, so they don't count. The
    // starting value of -60 lets a request at time 0 through, since 0 + 60 is not below 60.
    if (eng::Time::time - s_LastRewardedAdWatched < INTERSTITIAL_QUIET_AFTER_REWARD_SECONDS) return;
    if (s_InterstitialAdCounter != -1) {
        ++s_InterstitialAdCounter;
        if (s_InterstitialAdCounter < INTERSTITIAL_REPEAT) return;
    }
    // Must come before the call below, whose callback may set -1. If that never runs, the counter
    // stays at 0: the next three requests return at 1, 2 and 3, and the fourth tries again.
    s_InterstitialAdCounter = 0;
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        eng::Log::Error("App: no AdManager in the scene; no interstitial");
        return;
    }
    // Only an interstitial that was shown and closed lets the next request show one at once.
    ads->ShowInterstitial([] { s_InterstitialAdCounter = -1; });
}

void App::ShowVideo(eng::Object*, std::function<void()> callback)
{
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsRewardedVideoAvailable()) {
        if (!ads) eng::Log::Error("App: no AdManager in the scene; no rewarded video");
        AdNotice::Show(AdNotice::Style::Alert, "Sorry!", "Ads is not available, try again later.", "OK");
        return;
    }
    ads->ShowVideo([callback = std::move(callback)] {
        // The reward reaches the screen on the next frame, away from the advert's own events.
        CoroutineHelper::NextFrameDelayed([callback] {
            s_LastRewardedAdWatched = eng::Time::time;
            if (callback) callback();
        });
    });
}

std::string App::StorePageAddress() { return std::string(STORE_WEB_ADDRESS) + "?id=" + PACKAGE_IDENTIFIER; }

void App::RateUs(eng::Object*)
{
    std::string address = StorePageAddress();
    eng::Log::Info("App: opening the store page ", address);
    // Calling an empty std::function would throw, hence the test.
    if (s_Opener) s_Opener(address);
}
