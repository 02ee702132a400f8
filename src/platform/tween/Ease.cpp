#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {

constexpr double PI = std::numbers::pi;

// Elastic curves: amplitude 1, period 0.3 (0.45 for the in-out curve).
constexpr double ELASTIC_PERIOD = 0.3;
constexpr double ELASTIC_IN_OUT_PERIOD = ELASTIC_PERIOD * 1.5;

double OutBounce(double t)
{
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return k * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

double InBounce(double t) { return 1.0 - OutBounce(1.0 - t); }

double Evaluate(Ease ease, double t)
{
    switch (ease) {
    case Ease::Linear: return t;

    case Ease::InSine: return 1.0 - std::cos(t * PI / 2.0);
    case Ease::OutSine: return std::sin(t * PI / 2.0);
    case Ease::InOutSine: return -0.5 * (std::cos(PI * t) - 1.0);

    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0);
    case Ease::InOutQuad:
        t *= 2.0;
        if (t < 1.0) return 0.5 * t * t;
        t -= 1.0;
        return -0.5 * (t * (t - 2.0) - 1.0);

    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: t -= 1.0; return t * t * t + 1.0;
    case Ease::InOutCubic:
        t *= 2.0;
        if (t < 1.0) return 0.5 * t * t * t;
        t -= 2.0;
        return 0.5 * (t * t * t + 2.0);

    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: t -= 1.0; return -(t * t * t * t - 1.0);
    case Ease::InOutQuart:
        t *= 2.0;
        if (t < 1.0) return 0.5 * t * t * t * t;
        t -= 2.0;
        return -0.5 * (t * t * t * t - 2.0);

    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: t -= 1.0; return t * t * t * t * t + 1.0;
    case Ease::InOutQuint:
        t *= 2.0;
        if (t < 1.0) return 0.5 * t * t * t * t * t;
        t -= 2.0;
        return 0.5 * (t * t * t * t * t + 2.0);

    case Ease::InExpo: return t == 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
    case Ease::OutExpo: return t == 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
        if (t == 0.0) return 0.0;
        if (t == 1.0) return 1.0;
        t *= 2.0;
        if (t < 1.0) return 0.5 * std::pow(2.0, 10.0 * (t - 1.0));
        return 0.5 * (2.0 - std::pow(2.0, -10.0 * (t - 1.0)));

    case Ease::InCirc: return -(std::sqrt(1.0 - t * t) - 1.0);
    case Ease::OutCirc: t -= 1.0; return std::sqrt(1.0 - t * t);
    case Ease::InOutCirc:
        t *= 2.0;
        if (t < 1.0) return -0.5 * (std::sqrt(1.0 - t * t) - 1.0);
        t -= 2.0;
        return 0.5 * (std::sqrt(1.0 - t * t) + 1.0);

    case Ease::InBack: {
        constexpr double s = BACK_OVERSHOOT;
        return t * t * ((s + 1.0) * t - s);
    }
    case Ease::OutBack: {
        constexpr double s = BACK_OVERSHOOT;
        t -= 1.0;
        return t * t * ((s + 1.0) * t + s) + 1.0;
    }
    case Ease::InOutBack: {
        constexpr double s = BACK_OVERSHOOT * BACK_IN_OUT_FACTOR;
        t *= 2.0;
        if (t < 1.0) return 0.5 * (t * t * ((s + 1.0) * t - s));
        t -= 2.0;
        return 0.5 * (t * t * ((s + 1.0) * t + s) + 2.0);
    }

    case Ease::InElastic: {
        if (t == 0.0 || t == 1.0) return t;
        constexpr double p = ELASTIC_PERIOD;
        constexpr double s = p / 4.0;
        t -= 1.0;
        return -(std::pow(2.0, 10.0 * t) * std::sin((t - s) * (2.0 * PI) / p));
    }
    case Ease::OutElastic: {
        if (t == 0.0 || t == 1.0) return t;
        constexpr double p = ELASTIC_PERIOD;
        constexpr double s = p / 4.0;
        return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * PI) / p) + 1.0;
    }
    case Ease::InOutElastic: {
        if (t == 0.0 || t == 1.0) return t;
        constexpr double p = ELASTIC_IN_OUT_PERIOD;
        constexpr double s = p / 4.0;
        t = t * 2.0 - 1.0;
        if (t < 0.0) return -0.5 * (std::pow(2.0, 10.0 * t) * std::sin((t - s) * (2.0 * PI) / p));
        return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * PI) / p) * 0.5 + 1.0;
    }

    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5) return InBounce(t * 2.0) * 0.5;
        return OutBounce(t * 2.0 - 1.0) * 0.5 + 0.5;
    }
    return t;
}

} // namespace

float EvaluateEase(Ease ease, float t)
{
    if (!(t > 0.0f)) return 0.0f; // also catches NaN
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(Evaluate(ease, static_cast<double>(t)));
}

const char* EaseName(Ease ease)
{
    static const char* const names[EASE_COUNT] = {
        "Linear",
        "InSine", "OutSine", "InOutSine",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InBack", "OutBack", "InOutBack",
        "InElastic", "OutElastic", "InOutElastic",
        "InBounce", "OutBounce", "InOutBounce",
    };
    int i = static_cast<int>(ease);
    return i >= 0 && i < EASE_COUNT ? names[i] : "?";
}

} // namespace eng
