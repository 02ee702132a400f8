#pragma once

#include <cstdint>

namespace eng {

// The standard easing curves. Every curve maps progress 0 to 0 and 1 to 1; Back and Elastic
// leave the 0..1 range on the way.
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int EASE_COUNT = static_cast<int>(Ease::InOutBounce) + 1;

// Overshoot of the Back curves; InOutBack scales it by BACK_IN_OUT_FACTOR.
inline constexpr double BACK_OVERSHOOT = 1.70158;
inline constexpr double BACK_IN_OUT_FACTOR = 1.525;

// Eased progress for t in 0..1 (values outside are clamped first).
float EvaluateEase(Ease ease, float t);

// "OutBack" and so on, for logs and test names.
const char* EaseName(Ease ease);

} // namespace eng
