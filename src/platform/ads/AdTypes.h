#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// How the simulated advert network behaves, chosen on the command line (--ads):
// Available: videos and interstitials are filled; None: the network answers but has nothing to
// show; Offline: the device has no connection at all.
enum class AdAvailability { Available, None, Offline };

// "available", "none" or "offline"; nothing for any other word.
std::optional<AdAvailability> ParseAdAvailability(std::string_view word);
const char* AdAvailabilityName(AdAvailability a);

// The kinds of advert the service is initialised for, one call each.
enum class AdUnit { RewardedVideo, Interstitial, Offerwall, Banner };

// Where the banner strip sits.
enum class AdBannerPosition { Bottom, Top };

// A refusal reported by the service with one of its events.
struct AdError {
    int code = 0;
    std::string description;
};

// The reward attached to a watched video.
struct AdPlacement {
    std::string placementName = "DefaultRewardedVideo";
    std::string rewardName = "Reward";
    int rewardAmount = 1;
};

} // namespace eng
