/*
 * Checks the values a tween writes over its life: the start it reads, the eased way in between,
 * the exact end, and what delays, loops, pauses and unscaled time do to them. The tests set up a
 * tween on a probe, advance the fixture's manager by chosen steps and compare the probe with a
 * value worked out by hand. Steps such as 0.25 s and 0.5 s are exact in binary, so the summed time
 * meets the end of a delay or loop without drift. Ends are compared exactly, points on the way
 * mostly within a tolerance.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/tween/TweenManager.h"

namespace {

using eng::Color;
using eng::Ease;
using eng::LoopType;
using eng::TweenManager;
using eng::Vec2;
using eng::Vec3;
using tweentest::Probe;
using tweentest::Step;

class ValueTweenTest : public ::testing::Test {
protected:
    TweenManager tweens;
};

TEST_F(ValueTweenTest, ValueLandsExactlyOnTheEndWhateverTheEase)
{
    // 640 -> 0.1 does not land on 0.1 through a float lerp; the end must be written as given.
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::OutBounce, Ease::InOutElastic, Ease::InOutSine}) {
        Probe<float> p(640.0f);
        int completed = 0;
        // The tween refers to the probe and counter of this pass of the loop, so it must have
        // ended before the pass does. The 70 frames last about 1.17 s for a 1 s tween.
        tweens.To(p.Get(), p.Set(), 0.1f, 1.0f).SetEase(ease).OnComplete([&] { ++completed; });
        Step(tweens, 1.0f / 60.0f, 70);
        EXPECT_EQ(p.value, 0.1f) << eng::EaseName(ease);
        EXPECT_EQ(completed, 1) << eng::EaseName(ease);
    }
}

TEST_F(ValueTweenTest, EveryValueTypeLandsOnItsEnd)
{
    Probe<Vec2> v2({1.1f, -3.3f});
    Probe<Vec3> v3({0.3f, 0.6f, 0.9f});
    Probe<Color> color(Color::White());
    tweens.To(v2.Get(), v2.Set(), Vec2{7.7f, 0.1f}, 0.5f);
    tweens.To(v3.Get(), v3.Set(), Vec3{-0.1f, 2.2f, 0.7f}, 0.5f);
    tweens.To(color.Get(), color.Set(), Color(0.2f, 0.4f, 0.6f, 0.0f), 0.5f);

    Step(tweens, 0.25f);
    EXPECT_NEAR(color.value.a, 0.25f, 1e-6f); // OutQuad at one half: 3/4 of the way
    EXPECT_NEAR(v2.value.x, 1.1f + 6.6f * 0.75f, 1e-5f);

    // Takes the clock to 0.55 s, past the 0.5 s end. The comparisons are now exact, where those at
    // the half-way point allowed for rounding.
    Step(tweens, 0.3f);
    EXPECT_EQ(v2.value, (Vec2{7.7f, 0.1f}));
    EXPECT_EQ(v3.value, (Vec3{-0.1f, 2.2f, 0.7f}));
    EXPECT_EQ(color.value, Color(0.2f, 0.4f, 0.6f, 0.0f));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(ValueTweenTest, ProgressFollowsTheEaseAndTheDefaultEaseIsOutQuad)
{
    Probe<float> linear, byDefault, outBack;
    tweens.To(linear.Get(), linear.Set(), 10.0f, 1.0f).SetEase(Ease::Linear);
    tweens.To(byDefault.Get(), byDefault.Set(), 10.0f, 1.0f);
    tweens.To(outBack.Get(), outBack.Set(), 10.0f, 1.0f).SetEase(Ease::OutBack);

    Step(tweens, 0.25f);
    EXPECT_FLOAT_EQ(linear.value, 2.5f);
    // OutQuad at a quarter is 1 - 0.75 * 0.75 = 0.4375 of the way, so this value tells it apart
    // from the linear 2.5.
    EXPECT_FLOAT_EQ(byDefault.value, 4.375f);
    Step(tweens, 0.5f);
    EXPECT_FLOAT_EQ(linear.value, 7.5f);
    EXPECT_GT(outBack.value, 10.0f); // overshoots before settling

    tweens.SetDefaultEase(Ease::Linear);
    Probe<float> later;
    tweens.To(later.Get(), later.Set(), 10.0f, 1.0f);
    Step(tweens, 0.25f);
    // A quarter of the way under the new default gives 2.5, where OutQuad would have given 4.375.
    EXPECT_FLOAT_EQ(later.value, 2.5f);
}

TEST_F(ValueTweenTest, DelayHoldsTheValueAndTheStartIsReadWhenTheDelayEnds)
{
    Probe<float> p(5.0f);
    int started = 0;
    auto t = tweens.To(p.Get(), p.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f).OnStart([&] { ++started; });

    Step(tweens, 0.5f);
    EXPECT_EQ(p.reads, 0);
    EXPECT_EQ(p.writes, 0);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.Elapsed(), 0.0f);

    p.value = 7.0f; // something else moved it during the delay
    // Ends the 1 s delay exactly, with no time left over for the tween. It reads its start, calls
    // OnStart and stands at progress zero, so the value stays 7.
    Step(tweens, 0.5f);
    EXPECT_EQ(p.reads, 1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(p.value, 7.0f);

    Step(tweens, 0.5f);
    // Half-way from the 7 read after the delay to 10. Had the 5 from creation time been used, this
    // would be 7.5.
    EXPECT_FLOAT_EQ(p.value, 8.5f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    Step(tweens, 0.5f);
    EXPECT_EQ(p.value, 10.0f);
    EXPECT_EQ(p.reads, 1);
    EXPECT_EQ(started, 1);
}

TEST_F(ValueTweenTest, RelativeEndIsAnOffsetFromTheStart)
{
    Probe<Vec2> p({3.0f, 4.0f});
    // The given vector is added to the start instead of being the end itself: (3 + 2, 4 - 1) = (5,
    // 3).
    tweens.To(p.Get(), p.Set(), Vec2{2.0f, -1.0f}, 0.5f).SetRelative();
    Step(tweens, 0.25f, 3);
    EXPECT_EQ(p.value, (Vec2{5.0f, 3.0f}));
}

// Sample times must rise and be multiples of 0.25, because the test walks forward in steps of that
// size and never goes back.
struct LoopCase {
    std::string name;
    LoopType type;
    int loops;
    std::vector<std::pair<float, float>> samples; // time -> value of a linear 0 -> 10 over 1 s
    float finalValue;                             // after the last loop
};

TEST_F(ValueTweenTest, LoopsRepeatTheRightNumberOfTimes)
{
    // In the second loop Restart begins again at 0, Yoyo runs back and Incremental goes on from
    // 10. So 1.25 s gives 2.5 for Restart and 10 - 2.5 = 7.5 for Yoyo, and 1.5 s gives 10 + 5 = 15
    // for Incremental.
    const LoopCase cases[] = {
        {"Restart x3", LoopType::Restart, 3, {{0.25f, 2.5f}, {1.25f, 2.5f}, {2.75f, 7.5f}}, 10.0f},
        {"Yoyo x2", LoopType::Yoyo, 2, {{0.25f, 2.5f}, {1.25f, 7.5f}, {1.75f, 2.5f}}, 0.0f},
        {"Yoyo x3", LoopType::Yoyo, 3, {{1.75f, 2.5f}, {2.25f, 2.5f}, {2.75f, 7.5f}}, 10.0f},
        {"Incremental x3", LoopType::Incremental, 3, {{0.5f, 5.0f}, {1.5f, 15.0f}, {2.25f, 22.5f}}, 30.0f},
        {"zero counts as one", LoopType::Restart, 0, {{0.5f, 5.0f}}, 10.0f},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Probe<float> p;
        int completed = 0;
        auto t = tweens.To(p.Get(), p.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete(
            [&] { ++completed; });
        // A loop count of 0 still plays once. The table holds finite counts only, since an endless
        // case would never reach the completion checked below.
        const int plays = std::max(c.loops, 1);
        EXPECT_FLOAT_EQ(t.Duration(), static_cast<float>(plays));
        float time = 0.0f;
        for (auto [at, expected] : c.samples) {
            while (time < at) {
                Step(tweens, 0.25f);
                time += 0.25f;
            }
            EXPECT_NEAR(p.value, expected, 1e-4f) << "at " << at;
        }
        // Stops one step before the end, at 2.75 s for three loops, to show that the tween is
        // still alive there and that the final step alone completes it.
        while (time < plays - 0.25f) {
            Step(tweens, 0.25f);
            time += 0.25f;
        }
        EXPECT_EQ(completed, 0);
        EXPECT_TRUE(t.IsActive());
        Step(tweens, 0.25f);
        EXPECT_EQ(p.value, c.finalValue);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(ValueTweenTest, EndlessLoopsNeverComplete)
{
    Probe<float> p;
    int completed = 0;
    auto t = tweens.To(p.Get(), p.Set(), 10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete(
        [&] { ++completed; });
    // The 1000 legs of 0.5 s take 500 s. Their number is even, so the next leg runs forward, and
    // 0.125 s into it the value is a quarter of 10, which is 2.5.
    Step(tweens, 0.125f, 4 * 1000 + 1); // 1000 yoyo legs and one eighth of the next
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(p.value, 2.5f, 1e-3f);
    // Duration counts all loops by default and is infinite here; with false it gives the length of
    // a single loop.
    EXPECT_TRUE(std::isinf(t.Duration()));
    EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
}

TEST_F(ValueTweenTest, UnscaledTweensRunWhileScaledTimeStandsStill)
{
    Probe<float> scaled, unscaled;
    tweens.To(scaled.Get(), scaled.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.To(unscaled.Get(), unscaled.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);

    for (int i = 0; i < 3; ++i) tweens.Update(0.0f, 0.25f); // time scale 0
    EXPECT_EQ(scaled.value, 0.0f);
    EXPECT_FLOAT_EQ(unscaled.value, 0.75f);

    // The scaled tween gets its first real time and reaches 0.5, while the unscaled one goes from
    // 0.75 past its end and stops at 1.
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(scaled.value, 0.5f);
    EXPECT_EQ(unscaled.value, 1.0f);
}

TEST_F(ValueTweenTest, PausedTweensHoldUntilPlayed)
{
    Probe<float> p;
    auto t = tweens.To(p.Get(), p.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(tweens, 0.25f);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // A full second passes here, enough to finish the tween if the pause did not hold it. None of
    // it may be made up after Play.
    Step(tweens, 0.25f, 4);
    EXPECT_FLOAT_EQ(p.value, 0.25f);
    t.Play();
    Step(tweens, 0.25f);
    EXPECT_FLOAT_EQ(p.value, 0.5f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
}

TEST_F(ValueTweenTest, ZeroDurationSetsTheEndOnTheFirstUpdate)
{
    Probe<float> p(1.0f);
    int completed = 0;
    tweens.To(p.Get(), p.Set(), 4.0f, 0.0f).OnComplete([&] { ++completed; });
    EXPECT_EQ(p.writes, 0); // nothing happens before the manager runs
    Step(tweens, 0.016f);
    EXPECT_EQ(p.value, 4.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(ValueTweenTest, OneLongFrameJumpsStraightToTheEnd)
{
    Probe<float> p;
    int completed = 0, updates = 0;
    tweens.To(p.Get(), p.Set(), 3.0f, 0.5f).SetLoops(3, LoopType::Yoyo).OnUpdate([&] { ++updates; }).OnComplete(
        [&] { ++completed; });
    // The step covers all three legs, 1.5 s in total. An odd number of yoyo legs ends at the far
    // value 3, and OnUpdate is called once for the frame, not once per leg.
    Step(tweens, 60.0f);
    EXPECT_EQ(p.value, 3.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updates, 1);
}

} // namespace
