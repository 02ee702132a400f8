#pragma once

#include <functional>
#include <string>

namespace eng {
class Object;
}

// The one door through which screens ask for adverts and open the store page. The advert service
// is not plugged in yet: the requests are logged and nothing is shown, so no reward is ever paid.
class App {
public:
    // Pacing of the adverts between levels and of the rewarded videos.
    static inline int s_InterstitialAdCounter = -1;
    static inline float s_LastRewardedAdWatched = -60.0f;

    // Outside identifiers: the store's app-details page and the game's package identifier.
    static constexpr const char* STORE_WEB_ADDRESS = "https://play.google.com/store/apps/details";
    static constexpr const char* PACKAGE_IDENTIFIER = "com.inkfrog.candyfrog";

    // An advert between levels; `caller` is the screen asking (not used).
    static void ShowInterstitialAd(eng::Object* caller = nullptr);
    // A rewarded video; `callback` would run only for a video watched to the end.
    static void ShowVideo(eng::Object* caller, std::function<void()> callback);
    // Opens the game's page in the store.
    static void RateUs(eng::Object* caller = nullptr);

    // The store page: the web address with the query key "id" set to the package identifier.
    static std::string StorePageAddress();
    // How an address is opened (the application installs the system's browser); without one the
    // address is only logged.
    static void SetAddressOpener(std::function<void(const std::string&)> opener) { s_Opener = std::move(opener); }

private:
    static inline std::function<void(const std::string&)> s_Opener;
};
