#pragma once

#include <functional>

// The payload of the "CompleteStar" pop-up: told once whether the player watched the video for
// the third star.
struct CompleteStarCallBack {
    std::function<void(bool watched)> callback;
};
