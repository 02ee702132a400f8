#include "frame/App.h"

#include "platform/log/Log.h"

void App::ShowInterstitialAd(eng::Object*)
{
    eng::Log::Info("App: interstitial advert requested (no advert service)");
}

void App::ShowVideo(eng::Object*, std::function<void()> callback)
{
    // Without a service no video is ever watched to the end, so the reward is not given.
    eng::Log::Info("App: rewarded video requested (no advert service)", callback ? "; no reward" : "");
}

std::string App::StorePageAddress() { return std::string(STORE_WEB_ADDRESS) + "?id=" + PACKAGE_IDENTIFIER; }

void App::RateUs(eng::Object*)
{
    std::string address = StorePageAddress();
    eng::Log::Info("App: opening the store page ", address);
    if (s_Opener) s_Opener(address);
}
