#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/tween/TweenManager.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Sequence;
using eng::Tween;
using eng::TweenManager;
using tweentest::Probe;
using tweentest::Step;

// Records "what@time" for starts, completions and callbacks, time being the sequence's clock.
class SequenceTest : public ::testing::Test {
protected:
    TweenManager tweens;
    float clock = 0.0f;
    std::vector<std::string> events;

    std::function<void()> Mark(std::string what)
    {
        return [this, what] { events.push_back(what + "@" + Format(clock)); };
    }
    static std::string Format(float t)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3g", t);
        return buf;
    }
    // A linear 0 -> 1 tween on `p` that logs its start and end.
    Tween Part(Probe<float>& p, const std::string& name, float duration)
    {
        return tweens.To(p.Get(), p.Set(), 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnStart(Mark(name + "+"))
            .OnComplete(Mark(name + "-"));
    }
    void Run(float dt, float until)
    {
        while (clock < until - 1e-4f) {
            clock += dt;
            tweens.Update(dt, dt);
        }
    }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksHappenOnTime)
{
    Probe<float> a, b, c, d;
    Sequence s = tweens.CreateSequence()
                     .Append(Part(a, "A", 0.5f))       // 0 .. 0.5
                     .Join(Part(b, "B", 0.25f))        // 0 .. 0.25, with A
                     .AppendInterval(0.25f)            // 0.5 .. 0.75
                     .Append(Part(c, "C", 0.5f))       // 0.75 .. 1.25
                     .Insert(0.25f, Part(d, "D", 0.25f)) // 0.25 .. 0.5
                     .AppendCallback(Mark("end"))       // 1.25
                     .InsertCallback(0.375f, Mark("mid"))
                     .OnStart(Mark("S+"))
                     .OnComplete(Mark("S-"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    EXPECT_EQ(tweens.ActiveCount(), 1); // the nested tweens are the sequence's own

    Run(0.125f, 0.625f);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(c.writes, 0); // not reached yet: its start value is not even read
    EXPECT_EQ(c.reads, 0);
    Run(0.125f, 1.0f);
    EXPECT_FLOAT_EQ(c.value, 0.5f);
    Run(0.125f, 1.5f);

    const std::vector<std::string> expected = {
        "S+@0.125", "A+@0.125", "B+@0.125", "B-@0.25", "D+@0.25", "mid@0.375",
        "A-@0.5",   "D-@0.5",   "C+@0.75",  "C-@1.25", "end@1.25", "S-@1.25",
    };
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(SequenceTest, PrependIntervalShiftsEverythingAndTheDelayWaitsBeforeIt)
{
    Probe<float> a;
    Sequence s = tweens.CreateSequence()
                     .Append(Part(a, "A", 0.25f))
                     .AppendCallback(Mark("cb"))
                     .PrependInterval(0.5f)
                     .SetDelay(0.25f);
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    Run(0.125f, 1.5f);
    const std::vector<std::string> expected = {"A+@0.75", "A-@1", "cb@1"};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTest, FollowingMoveStartsFromWhereThePreviousOneEnded)
{
    // An icon flies out, then on to a target: the second move reads its start only when it begins.
    Probe<float> x(0.0f);
    tweens.CreateSequence()
        .Append(tweens.To(x.Get(), x.Set(), 10.0f, 0.5f).SetEase(Ease::Linear))
        .Append(tweens.To(x.Get(), x.Set(), 20.0f, 0.5f).SetEase(Ease::Linear));
    Run(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(x.value, 5.0f);
    Run(0.25f, 0.75f);
    EXPECT_FLOAT_EQ(x.value, 15.0f);
    Run(0.25f, 1.0f);
    EXPECT_EQ(x.value, 20.0f);
    EXPECT_EQ(x.reads, 2);
}

TEST_F(SequenceTest, RestartRewindsASharedValueToTheFirstTweensStart)
{
    // Two moves of one value after a pause: the next loop must begin where the first move began,
    // not where the second one did.
    Probe<float> x(0.0f);
    tweens.CreateSequence()
        .AppendInterval(0.25f)
        .Append(tweens.To(x.Get(), x.Set(), 10.0f, 0.5f).SetEase(Ease::Linear))
        .Append(tweens.To(x.Get(), x.Set(), 20.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2);
    Run(0.125f, 1.125f);
    EXPECT_FLOAT_EQ(x.value, 17.5f);
    Run(0.125f, 1.375f); // inside the pause of the second loop
    EXPECT_EQ(x.value, 0.0f);
    Run(0.125f, 1.75f);
    EXPECT_FLOAT_EQ(x.value, 5.0f);
    EXPECT_EQ(x.reads, 2); // start values are read once, not again on each loop
}

TEST_F(SequenceTest, StartOfALaterTweenIsReadWhenThePlayheadReachesIt)
{
    Probe<float> y(1.0f);
    tweens.CreateSequence().Insert(0.5f, tweens.To(y.Get(), y.Set(), 3.0f, 0.5f).SetEase(Ease::Linear));
    Run(0.25f, 0.25f);
    y.value = 2.0f; // moved by something else before the sequence gets there
    Run(0.25f, 0.75f);
    EXPECT_FLOAT_EQ(y.value, 2.5f);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartAndRunCallbacksEachTime)
{
    Probe<float> a, b;
    int loopsDone = 0, completed = 0;
    tweens.CreateSequence()
        .Append(Part(a, "A", 0.5f))
        .Append(Part(b, "B", 0.5f))
        .AppendCallback([&] { ++loopsDone; })
        .SetLoops(3, LoopType::Restart)
        .OnComplete([&] { ++completed; });
    Run(0.25f, 1.25f); // a quarter into loop 2: b is back at its start
    EXPECT_EQ(loopsDone, 1);
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    EXPECT_EQ(b.value, 0.0f);
    Run(0.25f, 3.0f);
    EXPECT_EQ(loopsDone, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(b.value, 1.0f);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards)
{
    Probe<float> a, b;
    int passed = 0;
    tweens.CreateSequence()
        .Append(tweens.To(a.Get(), a.Set(), 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(tweens.To(b.Get(), b.Set(), 1.0f, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.6f, [&] { ++passed; }) // runs going forwards only
        .SetLoops(2, LoopType::Yoyo);
    Run(0.25f, 1.25f); // 0.25 into the backward loop: sequence time 0.75
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    Run(0.25f, 1.75f); // sequence time 0.25
    EXPECT_EQ(b.value, 0.0f);
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    Run(0.25f, 2.0f);
    EXPECT_EQ(a.value, 0.0f);
    EXPECT_EQ(b.value, 0.0f);
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(SequenceTest, EndlessWobbleKeepsRepeating)
{
    // A pause, then two opposite punches, again and again.
    Probe<float> angle;
    int punches = 0;
    Sequence wobble = tweens.CreateSequence()
                          .AppendInterval(1.0f)
                          .Append(tweens.Punch(angle.Get(), angle.Set(), -10.0f, 0.1f).OnComplete([&] { ++punches; }))
                          .Append(tweens.Punch(angle.Get(), angle.Set(), 10.0f, 0.1f).OnComplete([&] { ++punches; }))
                          .SetLoops(-1);
    Run(0.05f, 12.0f); // ten loops of 1.2 s
    EXPECT_EQ(punches, 20);
    EXPECT_TRUE(wobble.IsPlaying());
    EXPECT_EQ(angle.value, 0.0f);
}

TEST_F(SequenceTest, SequenceEaseWarpsItsTimeline)
{
    Probe<float> a;
    tweens.CreateSequence().Append(tweens.To(a.Get(), a.Set(), 1.0f, 1.0f).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
    Run(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(a.value, 0.25f);
    Run(0.5f, 1.0f);
    EXPECT_EQ(a.value, 1.0f);
}

TEST_F(SequenceTest, CompleteJumpsEveryPartToItsEnd)
{
    // A box drops in: scale set at once, a bounce move, a button growing a little later.
    Probe<float> scale(0.0f), y(5.0f), button(0.0f);
    int called = 0, completed = 0;
    Sequence drop = tweens.CreateSequence()
                        .Append(tweens.To(scale.Get(), scale.Set(), 1.0f, 0.0f))
                        .Join(tweens.To(y.Get(), y.Set(), 0.0f, 0.5f).SetEase(Ease::OutBounce))
                        .Insert(0.25f, tweens.To(button.Get(), button.Set(), 1.0f, 0.33f).SetEase(Ease::OutBack))
                        .InsertCallback(0.4f, [&] { ++called; })
                        .OnComplete([&] { ++completed; });
    Run(0.1f, 0.1f);
    drop.Complete();
    EXPECT_EQ(scale.value, 1.0f);
    EXPECT_EQ(y.value, 0.0f);
    EXPECT_EQ(button.value, 1.0f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(drop.IsActive());
    drop.Complete();
    Run(0.1f, 1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, NestedSequencesRunInsideTheirParent)
{
    Probe<float> a, b;
    Sequence inner = tweens.CreateSequence()
                         .AppendInterval(0.25f)
                         .Append(tweens.To(a.Get(), a.Set(), 1.0f, 0.25f).SetEase(Ease::Linear))
                         .SetLoops(2);
    tweens.CreateSequence().Append(inner).Append(tweens.To(b.Get(), b.Set(), 1.0f, 0.5f).SetEase(Ease::Linear));
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Run(0.125f, 0.375f);
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    Run(0.125f, 0.625f); // the inner sequence's second loop: a back at its start
    EXPECT_EQ(a.value, 0.0f);
    Run(0.125f, 1.25f);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
}

TEST_F(SequenceTest, InvalidBuildingStepsAreRefused)
{
    Probe<float> a, b, c;
    Tween ta = tweens.To(a.Get(), a.Set(), 1.0f, 1.0f);
    Sequence first = tweens.CreateSequence().Append(ta);
    Sequence second = tweens.CreateSequence().Append(ta); // already nested elsewhere
    EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
    first.Append(first); // into itself
    second.Append(first);
    first.Append(second); // would make a loop of sequences
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);

    Tween dead = tweens.To(b.Get(), b.Set(), 1.0f, 1.0f);
    dead.Kill();
    first.Append(dead);
    first.Append(Tween{});
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);

    TweenManager other;
    Probe<float> foreign;
    first.Append(other.To(foreign.Get(), foreign.Set(), 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);

    Sequence outer = tweens.CreateSequence();
    Sequence inner = tweens.CreateSequence().AppendInterval(0.5f);
    outer.Append(inner);
    inner.AppendInterval(1.0f); // its length is already part of the outer timeline
    EXPECT_FLOAT_EQ(inner.Duration(), 0.5f);
    EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);

    Step(tweens, 0.25f);
    first.Append(tweens.To(c.Get(), c.Set(), 1.0f, 1.0f)); // already playing
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
}

TEST_F(SequenceTest, KillingASequenceStopsItsTweens)
{
    Probe<float> a;
    int killed = 0;
    Tween part = tweens.To(a.Get(), a.Set(), 1.0f, 1.0f);
    Sequence s = tweens.CreateSequence().Append(part).OnKill([&] { ++killed; });
    Step(tweens, 0.25f);
    const int writes = a.writes;
    s.Kill();
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(part.IsActive());
    Step(tweens, 0.25f, 4);
    EXPECT_EQ(a.writes, writes);
    EXPECT_EQ(killed, 1);
}

} // namespace
