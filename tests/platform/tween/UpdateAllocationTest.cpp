/*
 * Checks that Update allocates nothing while tweens and sequences run, loop and finish, by
 * counting allocations over 60 frames after the setup and one zero-length frame are done.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenTestSupport.h"
#include "support/CountedAllocations.h"
#include "platform/tween/TweenManager.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::TweenManager;
using eng::Vec2;
using tweentest::Probe;

TEST(UpdateAllocationTest, RunningAndFinishingTweensAllocatesNothing)
{
    TweenManager tweens;
    std::vector<Probe<float>> floats(200);
    std::vector<Probe<Vec2>> points(100);
    int key = 0, callbacks = 0;
    // Durations run from 0.05 s to 0.44 s, so within the measured second the tweens that do not
    // loop all end.
    for (size_t i = 0; i < floats.size(); ++i) {
        // Some end during the measured frames, some loop for ever.
        auto t = tweens.To(floats[i].Get(), floats[i].Set(), 1.0f, 0.05f + 0.01f * (i % 40)).SetTarget(&key);
        if (i % 3 == 0) t.SetLoops(-1, LoopType::Yoyo).OnUpdate([&] { ++callbacks; });
    }
    // Each sequence takes two neighbouring points, which makes 50 sequences, every other one
    // endless.
    for (size_t i = 0; i < points.size(); i += 2) {
        tweens.CreateSequence()
            .Append(tweens.To(points[i].Get(), points[i].Set(), Vec2{1, 2}, 0.1f).SetEase(Ease::OutBack))
            .Append(tweens.Punch(points[i + 1].Get(), points[i + 1].Set(), Vec2{0, 1}, 0.2f))
            .AppendCallback([&] { ++callbacks; })
            .SetLoops(i % 4 == 0 ? -1 : 2);
    }
    tweens.Update(0.0f, 0.0f); // first frame: starts are read

    g_Allocations = 0;
    g_CountAllocations = true;
    for (int frame = 0; frame < 60; ++frame) tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    // Switched off before the checks, so that allocations made by GoogleTest itself are not
    // counted.
    g_CountAllocations = false;

    EXPECT_EQ(g_Allocations, 0);
    EXPECT_GT(callbacks, 0);
    EXPECT_LT(tweens.ActiveCount(), 200 + 50); // some did finish inside the measured frames
}

} // namespace
