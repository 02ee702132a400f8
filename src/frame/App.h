#pragma once

#include <functional>
#include <string>

#include "platform/core/Object.h"

namespace eng {
class Object;
}

// The one door through which screens ask for adverts and open the store page. Adverts go to the
// scene's advert scheduler (AdManager); screens never talk to it directly.
class App {
public:
    // Pacing of the adverts between levels: -1 shows at the next request; otherwise requests are
    // counted and every INTERSTITIAL_REPEAT-th one tries again.
    static inline int s_InterstitialAdCounter = -1;
    // Game time (seconds since start) at which the last rewarded video paid out.
    static inline float s_LastRewardedAdWatched = -60.0f;

    static constexpr int INTERSTITIAL_REPEAT = 4;
    // No interstitial this long after a rewarded video paid out: the player just gave us one.
    static constexpr float INTERSTITIAL_QUIET_AFTER_REWARD_SECONDS = 60.0f;

    // Outside identifiers: the store's app-details page and the game's package identifier.
    static constexpr const char* STORE_WEB_ADDRESS = "https://play.google.com/store/apps/details";
    static constexpr const char* PACKAGE_IDENTIFIER = "com.inkfrog.candyfrog";

    // An advert between levels; `caller` is the screen asking (not used).
    static void ShowInterstitialAd(eng::Object* caller = nullptr);
    // A rewarded video; `callback` (may be none) runs, on the frame after the payout, only for a
    // video watched to the end. With no video to offer the "Sorry!" alert opens instead.
    static void ShowVideo(eng::Object* caller, std::function<void()> callback);
    static void ShowVideo(std::function<void()> callback) { ShowVideo(nullptr, std::move(callback)); }
    // The same with the reward a method of `target`, called only if `target` still exists then.
    template <class T>
    static void ShowVideo(T* target, void (T::*reward)())
    {
        eng::Ref<T> self = target;
        ShowVideo(target, [self, reward] {
            if (T* t = self.Get()) (t->*reward)();
        });
    }
    // Opens the game's page in the store.
    static void RateUs(eng::Object* caller = nullptr);

    // The store page: the web address with the query key "id" set to the package identifier.
    static std::string StorePageAddress();
    // How an address is opened (the application installs the system's browser); without one the
    // address is only logged.
    static void SetAddressOpener(std::function<void(const std::string&)> opener) { s_Opener = std::move(opener); }

    // Back to the values of a fresh start (tests).
    static void ResetAdPacingForTests()
    {
        s_InterstitialAdCounter = -1;
        s_LastRewardedAdWatched = -60.0f;
    }

private:
    static inline std::function<void(const std::string&)> s_Opener;
};
