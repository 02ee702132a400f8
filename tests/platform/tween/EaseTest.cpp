/*
 * Pins down the easing functions, which turn progress from 0 to 1 into an eased share of the way.
 * A table of known points fixes the shape of the curves, while a loop over the whole enum checks
 * the ends. Dense sampling then separates curves that may leave the 0 to 1 range from those that
 * must stay inside it, and the last test covers progress that is out of range or not a number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/tween/Ease.h"

namespace {

using eng::Ease;
using eng::EvaluateEase;

struct EasePoint {
    Ease ease;
    float t;
    // For example, InOutQuad at 0.75 is 1 - 2 * 0.25 * 0.25 = 0.875.
    float expected;
};

// Reference values worked out by hand from the standard Penner formulas.
const EasePoint kKeyPoints[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.5f, 0.5f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InOutExpo, 0.5f, 0.5f},
    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.5f, 0.5f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    // Back: overshoot 1.70158, in-out scaled by 1.525.
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.75f, 1.0996818f},
    // Elastic: amplitude 1, period 0.3 (0.45 in-out).
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::OutBounce, 0.8f, 0.94f},
    {Ease::OutBounce, 0.95f, 0.9845313f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.5f, 0.5f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

TEST(EaseTest, KeyPointsMatchTheStandardCurves)
{
    for (const EasePoint& p : kKeyPoints) {
        // The table holds rounded decimals, so an exact comparison would fail on the last digits.
        EXPECT_NEAR(EvaluateEase(p.ease, p.t), p.expected, 2e-6f) << eng::EaseName(p.ease) << " at " << p.t;
    }
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne)
{
    // The cast relies on the enumerators running from 0 to EASE_COUNT - 1 without gaps; a curve
    // added inside that range is checked here even if the table has no point for it.
    for (int i = 0; i < eng::EASE_COUNT; ++i) {
        Ease e = static_cast<Ease>(i);
        // Exact equality matters: the plain exponential 2^(10(t - 1)) gives about 0.001 at t = 0,
        // not 0.
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f) << eng::EaseName(e);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f) << eng::EaseName(e);
        // Just inside the ends the curves are continuous with them.
        EXPECT_NEAR(EvaluateEase(e, 1e-6f), 0.0f, 0.01f) << eng::EaseName(e);
        // The tolerance leaves room for steep ends: InCirc is 1 - sqrt(2e-6), about 0.9986, this
        // close to 1.
        EXPECT_NEAR(EvaluateEase(e, 1.0f - 1e-6f), 1.0f, 0.01f) << eng::EaseName(e);
    }
}

TEST(EaseTest, OvershootingCurvesLeaveTheUnitRangeAndOthersDoNot)
{
    // Samples 1001 points, both ends included. Since lo and hi begin at 0 and 1, the result only
    // shows excursions beyond that range; a curve peaking below 1 would still report 1.
    auto extremes = [](Ease e) {
        float lo = 0.0f, hi = 1.0f;
        for (int i = 0; i <= 1000; ++i) {
            float v = EvaluateEase(e, i / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    // OutBack peaks about 10 % above the end.
    EXPECT_NEAR(extremes(Ease::OutBack).second, 1.1f, 0.001f);
    // InBack mirrors OutBack, so the same tenth shows up as a dip below the start.
    EXPECT_NEAR(extremes(Ease::InBack).first, -0.1f, 0.001f);
    EXPECT_GT(extremes(Ease::OutElastic).second, 1.0f);
    EXPECT_LT(extremes(Ease::InElastic).first, 0.0f);
    // No tolerance here: even a rounding error just past 0 or 1 fails.
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutSine, Ease::OutBounce, Ease::InOutExpo, Ease::InOutCirc}) {
        auto [lo, hi] = extremes(e);
        EXPECT_GE(lo, 0.0f) << eng::EaseName(e);
        EXPECT_LE(hi, 1.0f) << eng::EaseName(e);
    }
}

TEST(EaseTest, OutOfRangeProgressIsClamped)
{
    // Progress has to be limited before the formula runs: OutBack at -0.5 would otherwise give
    // about -4.29, and InBack at 1.5 about 5.29.
    EXPECT_EQ(EvaluateEase(Ease::OutBack, -0.5f), 0.0f);
    EXPECT_EQ(EvaluateEase(Ease::InBack, 1.5f), 1.0f);
    // Ordered comparisons with NaN are false, so a clamp can let it through; it must count as the
    // start.
    EXPECT_EQ(EvaluateEase(Ease::OutQuad, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

} // namespace
