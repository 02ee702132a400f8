/*
 * Simulates an ad network: it takes requests for videos, interstitials and banners and answers
 * them through events. Requests queue an action with a delay in s_Pending; Tick counts the delays
 * down and runs what is due, and the actions change the load flags and raise the events. Showing a
 * full-screen advert uses up its load flag and creates an AdOverlay, which reports back through
 * OnAdvertClosed. All state is static and shared by the three ad units, and one host object, made
 * on demand, carries the views.
 */
#include "platform/ads/AdService.h"

#include <cctype>

#include "platform/ads/AdBannerView.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdServiceHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace eng {

namespace {

Ref<AdServiceHost> s_Host;
Ref<AdOverlay> s_Overlay;
Ref<AdBannerView> s_Banner;

constexpr int ERROR_NO_FILL = 509;
constexpr int ERROR_NO_CONNECTION = 520;
constexpr int ERROR_NOT_INITIALISED = 508;
constexpr int ERROR_SHOW_IN_PROGRESS = 526;

bool ValidKey(const std::string& key)
{
    if (key.size() != 8) return false;
    // The cast matters because isxdigit is undefined for negative values, which a plain char can
    // hold.
    for (char ch : key)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

} // namespace

std::optional<AdAvailability> ParseAdAvailability(std::string_view word)
{
    if (word == "available") return AdAvailability::Available;
    if (word == "none") return AdAvailability::None;
    if (word == "offline") return AdAvailability::Offline;
    return std::nullopt;
}

const char* AdAvailabilityName(AdAvailability a)
{
    switch (a) {
    case AdAvailability::Available: return "available";
    case AdAvailability::None: return "none";
    case AdAvailability::Offline: return "offline";
    }
    return "available";
}

AdService::Events& AdService::events()
{
    static Events e;
    return e;
}

AdService::Settings& AdService::settings()
{
    static Settings s;
    return s;
}

void AdService::SetAvailability(AdAvailability a)
{
    if (a == s_Availability) return;
    bool wasAvailable = IsRewardedVideoAvailable();
    s_Availability = a;
    if (a != AdAvailability::Available) {
        // Whatever had loaded is gone with the fill or the connection.
        s_VideoLoaded = s_InterstitialLoaded = false;
    } else if (IsInitialised(AdUnit::RewardedVideo)) {
        // If a load from before the outage is still queued, this does nothing and that load fills
        // the slot when its time comes.
        ScheduleVideoLoad();
    }
    // Only a loss can show up here: after a return to Available nothing is loaded yet, and the
    // gain is reported by SetVideoLoaded once the load completes.
    if (s_TrackNetwork && wasAvailable != IsRewardedVideoAvailable())
        events().rewardedAvailabilityChanged.Invoke(IsRewardedVideoAvailable());
}

AdAvailability AdService::availability() { return s_Availability; }

void AdService::Init(const std::string& appKey, AdUnit unit)
{
    if (!ValidKey(appKey)) {
        Log::Error("AdService: the application key \"", appKey, "\" is not 8 hexadecimal characters; not initialised");
        return;
    }
    EnsureHost();
    s_Units.insert(unit);
    if (unit == AdUnit::RewardedVideo) ScheduleVideoLoad();
}

bool AdService::IsInitialised(AdUnit unit) { return s_Units.count(unit) != 0; }

void AdService::ShouldTrackNetworkState(bool track) { s_TrackNetwork = track; }

bool AdService::IsNetworkReachable() { return s_Availability != AdAvailability::Offline; }

bool AdService::IsRewardedVideoAvailable()
{
    return s_Availability == AdAvailability::Available && s_VideoLoaded && !currentAdvert();
}

AdError AdService::Refusal()
{
    if (s_Availability == AdAvailability::Offline) return {ERROR_NO_CONNECTION, "No internet connection"};
    return {ERROR_NO_FILL, "No fill"};
}

void AdService::ShowRewardedVideo()
{
    AdError error;
    if (!IsInitialised(AdUnit::RewardedVideo)) error = {ERROR_NOT_INITIALISED, "Rewarded video is not initialised"};
    else if (currentAdvert()) error = {ERROR_SHOW_IN_PROGRESS, "Another advert is showing"};
    else if (!IsRewardedVideoAvailable()) error = Refusal();
    // Code 0 means no objection was found. A refusal is posted even with no delay, so the caller
    // never gets the event from inside its own call.
    if (error.code != 0) {
        Post(0.0f, [error] { events().rewardedShowFailed.Invoke(error); });
        return;
    }
    EnsureHost();
    // Has to come before s_Overlay is set. With an advert showing, availability would be false
    // both before and after the change, and the listeners would not hear of it.
    SetVideoLoaded(false);
    GameObject* o = GameObject::Create("Rewarded Video", s_Host ? &s_Host->transform() : nullptr);
    AdOverlay* overlay = o->AddComponent<AdOverlay>();
    overlay->Setup(AdOverlay::Kind::RewardedVideo, settings().videoSeconds, settings().endCardSeconds);
    s_Overlay = overlay;
}

bool AdService::IsInterstitialReady()
{
    return s_Availability == AdAvailability::Available && s_InterstitialLoaded;
}

void AdService::LoadInterstitial()
{
    if (!IsInitialised(AdUnit::Interstitial)) {
        AdError error{ERROR_NOT_INITIALISED, "Interstitial is not initialised"};
        Post(0.0f, [error] { events().interstitialLoadFailed.Invoke(error); });
        return;
    }
    // A repeated request is dropped without an event of its own; a load already running still
    // gives its one answer.
    if (s_InterstitialLoaded || s_InterstitialLoading) return;
    if (s_Availability != AdAvailability::Available) {
        AdError error = Refusal();
        Post(settings().loadSeconds, [error] { events().interstitialLoadFailed.Invoke(error); });
        return;
    }
    s_InterstitialLoading = true;
    Post(settings().loadSeconds, [] {
        // Cleared before any event goes out, so a listener that asks for another load after a
        // failure is not turned away as a duplicate.
        s_InterstitialLoading = false;
        if (s_Availability != AdAvailability::Available) {
            events().interstitialLoadFailed.Invoke(Refusal());
            return;
        }
        s_InterstitialLoaded = true;
        events().interstitialReady.Invoke();
    });
}

void AdService::ShowInterstitial()
{
    AdError error;
    if (currentAdvert()) error = {ERROR_SHOW_IN_PROGRESS, "Another advert is showing"};
    else if (!IsInterstitialReady()) error = {ERROR_NO_FILL, "No interstitial is loaded"};
    if (error.code != 0) {
        Post(0.0f, [error] { events().interstitialShowFailed.Invoke(error); });
        return;
    }
    EnsureHost();
    s_InterstitialLoaded = false;
    GameObject* o = GameObject::Create("Interstitial", s_Host ? &s_Host->transform() : nullptr);
    AdOverlay* overlay = o->AddComponent<AdOverlay>();
    overlay->Setup(AdOverlay::Kind::Interstitial, settings().interstitialSeconds, settings().endCardSeconds);
    s_Overlay = overlay;
}

void AdService::LoadBanner(AdBannerPosition position)
{
    // Each request takes a new number, and its answer counts only while that number is current.
    // After two quick calls numbered 1 and 2, the first answer finds 1 != 2 and ends silently.
    int generation = ++s_BannerGeneration;
    s_BannerPosition = position;
    if (!IsInitialised(AdUnit::Banner)) {
        AdError error{ERROR_NOT_INITIALISED, "Banner is not initialised"};
        Post(0.0f, [error] { events().bannerLoadFailed.Invoke(error); });
        return;
    }
    Post(settings().loadSeconds, [generation] {
        // A newer request (or a destroy) replaces this one.
        if (generation != s_BannerGeneration) return;
        if (s_Availability != AdAvailability::Available) {
            events().bannerLoadFailed.Invoke(Refusal());
            return;
        }
        EnsureHost();
        // The old banner stays until its replacement is ready. The new one starts hidden, so it
        // needs its own DisplayBanner call.
        if (AdBannerView* old = s_Banner.Get()) World::Get().Destroy(&old->gameObject());
        GameObject* o = GameObject::Create("Banner", s_Host ? &s_Host->transform() : nullptr);
        AdBannerView* view = o->AddComponent<AdBannerView>();
        view->Setup(s_BannerPosition);
        o->SetActive(false);
        s_Banner = view;
        s_BannerLoaded = true;
        events().bannerLoaded.Invoke();
    });
}

void AdService::DisplayBanner()
{
    if (AdBannerView* v = s_Banner.Get()) {
        v->gameObject().SetActive(true);
    } else {
        Log::Warning("AdService: no banner is loaded to display");
    }
}

void AdService::HideBanner()
{
    if (AdBannerView* v = s_Banner.Get()) v->gameObject().SetActive(false);
}

void AdService::DestroyBanner()
{
    // Makes a load still in flight drop its answer, so no banner appears after the destroy.
    ++s_BannerGeneration;
    s_BannerLoaded = false;
    if (AdBannerView* v = s_Banner.Get()) World::Get().Destroy(&v->gameObject());
    s_Banner.Reset();
}

bool AdService::IsBannerLoaded() { return s_BannerLoaded && s_Banner.Get(); }

void AdService::SetBannerDim(float alpha)
{
    s_BannerDim = alpha;
    if (AdBannerView* v = s_Banner.Get()) v->SetDim(alpha);
}

bool AdService::IsBannerVisible()
{
    AdBannerView* v = s_Banner.Get();
    return v && v->gameObject().activeSelf();
}

void AdService::OnApplicationPause(bool paused) { s_Paused = paused; }

AdOverlay* AdService::currentAdvert()
{
    AdOverlay* o = s_Overlay.Get();
    // An overlay that has closed counts as gone even while its object can still be reached through
    // the reference.
    return o && !o->closed() ? o : nullptr;
}

AdBannerView* AdService::bannerView() { return s_Banner.Get(); }

void AdService::ResetForTests()
{
    if (AdOverlay* o = s_Overlay.Get()) World::Get().Destroy(&o->gameObject());
    if (AdBannerView* b = s_Banner.Get()) World::Get().Destroy(&b->gameObject());
    if (AdServiceHost* h = s_Host.Get()) World::Get().Destroy(&h->gameObject());
    s_Overlay.Reset();
    s_Banner.Reset();
    s_Host.Reset();
    // Assigning a fresh Events drops every listener at once.
    events() = Events{};
    settings() = Settings{};
    s_Availability = AdAvailability::Available;
    s_Units.clear();
    s_TrackNetwork = s_Paused = false;
    s_VideoLoaded = s_VideoLoading = s_InterstitialLoaded = s_InterstitialLoading = s_BannerLoaded = false;
    s_BannerDim = 0.0f;
    ++s_BannerGeneration;
    s_Pending.clear();
    ++s_Epoch;
}

void AdService::Tick(float realSeconds)
{
    if (s_Paused) return;
    // Actions may post more; those wait for the next tick.
    std::vector<Pending> due;
    for (auto it = s_Pending.begin(); it != s_Pending.end();) {
        // A delay of 0.5 s with ticks of 0.2 s leaves 0.3, 0.1, then -0.1, so the action runs on
        // the third tick.
        it->remaining -= realSeconds;
        if (it->remaining <= 0.0f) {
            due.push_back(std::move(*it));
            it = s_Pending.erase(it);
        } else {
            ++it;
        }
    }
    // Run only after the loop, because an action may call Post, and growing s_Pending would
    // invalidate the loop's iterator. Actions due together run in the order they were posted.
    for (Pending& p : due) p.action();
}

void AdService::OnAdvertClosed(bool rewarded)
{
    if (rewarded) {
        events().rewardedClosed.Invoke();
        // The network fetches the next video by itself.
        ScheduleVideoLoad();
    } else {
        events().interstitialClosed.Invoke();
    }
}

void AdService::Post(float delay, std::function<void()> action)
{
    // The host's frames drive Tick, so without it the queued action would never run.
    EnsureHost();
    s_Pending.push_back({delay, std::move(action)});
}

void AdService::EnsureHost()
{
    if (s_Host.Get()) return;
    GameObject* o = GameObject::Create("AdService");
    // Keeps the host across scene changes; the adverts and the banner are created as its children.
    World::Get().DontDestroyOnLoad(o);
    s_Host = o->AddComponent<AdServiceHost>();
}

void AdService::ScheduleVideoLoad()
{
    // At most one video is held or on its way, so this can be called freely.
    if (s_VideoLoaded || s_VideoLoading) return;
    if (s_Availability != AdAvailability::Available) return;
    s_VideoLoading = true;
    Post(settings().loadSeconds, [] {
        s_VideoLoading = false;
        // If the network was lost meanwhile, the slot stays empty and the next switch to Available
        // starts a new load.
        if (s_Availability == AdAvailability::Available) SetVideoLoaded(true);
    });
}

void AdService::SetVideoLoaded(bool loaded)
{
    // Compares availability as callers see it, not the flag: a video that loads while an advert is
    // showing raises no event.
    bool before = IsRewardedVideoAvailable();
    s_VideoLoaded = loaded;
    bool after = IsRewardedVideoAvailable();
    if (before != after) events().rewardedAvailabilityChanged.Invoke(after);
}

} // namespace eng
