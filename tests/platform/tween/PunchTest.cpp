#include <gtest/gtest.h>

#include <algorithm>

#include "TweenTestSupport.h"
#include "platform/tween/Punch.h"
#include "platform/tween/TweenManager.h"

namespace {

using eng::Ease;
using eng::PunchCurve;
using eng::TweenManager;
using eng::Vec2;
using eng::Vec3;
using tweentest::Probe;
using tweentest::Step;

struct CurveCase {
    int vibrato;
    float elasticity;
    float expectedMax; // furthest share of the punch in its own direction
    float expectedMin; // furthest share the other way
};

TEST(PunchCurveTest, SwingsShrinkAndTheBackSwingFollowsElasticity)
{
    const CurveCase cases[] = {
        {1, 1.0f, 1.0f, 0.0f},   // a single dip and back
        {2, 1.0f, 1.0f, -0.5f},  // out, then half as far the other way
        {2, 0.0f, 1.0f, 0.0f},   // never past the start
        {10, 1.0f, 1.0f, -0.9f}, // the second swing is 9/10 of the first
        {10, 0.5f, 1.0f, -0.45f},
        {0, 1.0f, 1.0f, 0.0f},   // no vibrato still punches once
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "vibrato " << c.vibrato << " elasticity " << c.elasticity);
        float lo = 0.0f, hi = 0.0f;
        for (int i = 0; i <= 2000; ++i) {
            float v = PunchCurve(i / 2000.0f, c.vibrato, c.elasticity);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_NEAR(hi, c.expectedMax, 1e-3f);
        EXPECT_NEAR(lo, c.expectedMin, 1e-3f);
        EXPECT_EQ(PunchCurve(0.0f, c.vibrato, c.elasticity), 0.0f);
        EXPECT_EQ(PunchCurve(1.0f, c.vibrato, c.elasticity), 0.0f);
        EXPECT_NEAR(PunchCurve(0.9999f, c.vibrato, c.elasticity), 0.0f, 1e-2f); // continuous into the end
    }
}

class PunchTweenTest : public ::testing::Test {
protected:
    TweenManager tweens;
};

TEST_F(PunchTweenTest, ButtonDipPunchesDownAndReturnsExactly)
{
    // A button click: scale punched by -0.15 with one vibration dips to 85 % and comes back.
    Probe<Vec3> scale({1.0f, 1.0f, 1.0f});
    int completed = 0;
    tweens.Punch(scale.Get(), scale.Set(), Vec3{-0.15f, -0.15f, -0.15f}, 0.2f, 1, 1.0f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completed; });
    float smallest = 1.0f;
    for (int i = 0; i < 20; ++i) {
        Step(tweens, 0.01f);
        smallest = std::min(smallest, scale.value.x);
        EXPECT_LE(scale.value.x, 1.0f);
    }
    EXPECT_NEAR(smallest, 0.85f, 1e-4f);
    Step(tweens, 0.01f);
    EXPECT_EQ(scale.value, (Vec3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(completed, 1);
}

TEST_F(PunchTweenTest, PunchOscillatesAroundTheStartAndEndsOnIt)
{
    Probe<Vec2> pos({3.0f, -4.0f});
    Probe<float> angle(30.0f);
    tweens.Punch(pos.Get(), pos.Set(), Vec2{0.0f, 2.0f}, 0.5f);
    tweens.Punch(angle.Get(), angle.Set(), -10.0f, 0.1f, 10, 1.0f);
    bool above = false, below = false;
    for (int i = 0; i < 30; ++i) {
        Step(tweens, 1.0f / 60.0f);
        EXPECT_EQ(pos.value.x, 3.0f);
        above |= pos.value.y > -4.0f + 0.1f;
        below |= pos.value.y < -4.0f - 0.1f;
    }
    EXPECT_TRUE(above);
    EXPECT_TRUE(below);
    Step(tweens, 1.0f / 60.0f);
    EXPECT_EQ(pos.value, (Vec2{3.0f, -4.0f}));
    EXPECT_EQ(angle.value, 30.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(PunchTweenTest, CompletedOrKilledPunchLeavesTheStart)
{
    Probe<float> a(2.0f), b(2.0f);
    auto completeMe = tweens.Punch(a.Get(), a.Set(), 1.0f, 1.0f);
    tweens.Punch(b.Get(), b.Set(), 1.0f, 1.0f).SetLoops(-1);
    Step(tweens, 0.3f);
    EXPECT_NE(a.value, 2.0f);
    completeMe.Complete();
    EXPECT_EQ(a.value, 2.0f);
    EXPECT_EQ(tweens.CompleteTarget(nullptr), 0);
    EXPECT_EQ(tweens.KillAll(true), 1); // the endless one ends its loop on the start too
    EXPECT_EQ(b.value, 2.0f);
}

} // namespace
