/*
 * Checks the ways a tween can end: by its target key, through its handle, with KillAll, or from a
 * callback that runs while the manager is walking its tweens. The tests start tweens on probes
 * that count reads and writes, move time with Step and then compare values, write counts and
 * callback counts. Time passes only inside Step or Update, so whatever a test does between two
 * steps happens at one instant. One test drives the static facade instead of the fixture's
 * manager, and clears that shared state before it starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenTestSupport.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Sequence;
using eng::Tween;
using eng::TweenManager;
using eng::Vec2;
using tweentest::Probe;
using tweentest::Step;

// GoogleTest builds a new fixture for each test, so no tween of this manager carries over to the
// next one. The probes and counters are locals of the test bodies and are destroyed before the
// manager, so no Step may run once they are gone.
class TweenLifetimeTest : public ::testing::Test {
protected:
    // Updated only by the steps of the test, with no clock of its own.
    TweenManager tweens;
    // Stand-ins for scene objects: only their addresses are used as keys.
    int objectA = 0;
    int objectB = 0;
};

// ---- Targets ---------------------------------------------------------------------------------

TEST_F(TweenLifetimeTest, KillTargetStopsEveryWriteIntoThatObject)
{
    Probe<float> alpha, scale, other;
    int killed = 0, completed = 0;
    tweens.To(alpha.Get(), alpha.Set(), 1.0f, 1.0f).SetTarget(&objectA).OnKill([&] { ++killed; });
    // Its 0.5 s delay is still running when the target is killed at 0.25 s, so this tween covers
    // the case of one that has not yet read its start.
    tweens.To(scale.Get(), scale.Set(), 2.0f, 1.0f).SetTarget(&objectA).SetDelay(0.5f).OnComplete([&] { ++completed; });
    tweens.To(other.Get(), other.Set(), 1.0f, 1.0f).SetTarget(&objectB);
    Step(tweens, 0.25f);
    EXPECT_TRUE(tweens.IsTweening(&objectA));

    EXPECT_EQ(tweens.KillTarget(&objectA), 2);
    EXPECT_FALSE(tweens.IsTweening(&objectA));
    EXPECT_TRUE(tweens.IsTweening(&objectB));
    // The first step has already written alpha, so the count is remembered here and compared later
    // instead of being expected to be zero.
    const int alphaWrites = alpha.writes;
    Step(tweens, 0.25f, 8);
    EXPECT_EQ(alpha.writes, alphaWrites);
    EXPECT_EQ(scale.writes, 0);
    EXPECT_EQ(scale.reads, 0);
    // The clock has reached 2.25 s by now, well past the 1 s duration, which shows that the other
    // key's tween ran to its end undisturbed.
    EXPECT_EQ(other.value, 1.0f);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.KillTarget(&objectA), 0);
}

TEST_F(TweenLifetimeTest, KillTargetReachesTweensInsideASequenceWhichPlaysOn)
{
    // An icon's flight belongs to a sequence with no target; the icon dies mid-flight.
    Probe<Vec2> icon;
    Probe<float> counter;
    int landed = 0;
    tweens.CreateSequence()
        .Append(tweens.To(icon.Get(), icon.Set(), Vec2{1.0f, 1.0f}, 0.5f).SetTarget(&objectA))
        .Append(tweens.To(icon.Get(), icon.Set(), Vec2{5.0f, 5.0f}, 0.5f).SetTarget(&objectA))
        .Join(tweens.To(counter.Get(), counter.Set(), 10.0f, 0.5f))
        .AppendCallback([&] { ++landed; });
    Step(tweens, 0.25f);
    EXPECT_TRUE(tweens.IsTweening(&objectA));
    // At 0.25 s the first flight is half done and the second has not begun. Both carry the key, so
    // both are counted although the sequence that owns them does not carry it.
    EXPECT_EQ(tweens.KillTarget(&objectA), 2);
    const int iconWrites = icon.writes;
    // Four more steps bring the clock to 1.25 s, beyond the sequence's 1 s, so the joined counter
    // and the closing callback must have had their turn although both icon tweens are dead.
    Step(tweens, 0.25f, 4);
    EXPECT_EQ(icon.writes, iconWrites);
    EXPECT_EQ(counter.value, 10.0f);
    EXPECT_EQ(landed, 1);
}

TEST_F(TweenLifetimeTest, CompleteTargetLeavesTheEndValues)
{
    Probe<float> a, b;
    int completed = 0;
    tweens.To(a.Get(), a.Set(), 3.0f, 1.0f).SetTarget(&objectA).OnComplete([&] { ++completed; });
    // With a 2 s delay this tween has not started when CompleteTarget is called at 0.1 s. It must
    // still jump to 4 and report completion, as the one already running does.
    tweens.To(b.Get(), b.Set(), 4.0f, 1.0f).SetTarget(&objectA).SetDelay(2.0f).OnComplete([&] { ++completed; });
    Step(tweens, 0.1f);
    EXPECT_EQ(tweens.CompleteTarget(&objectA), 2);
    EXPECT_EQ(a.value, 3.0f);
    EXPECT_EQ(b.value, 4.0f);
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(tweens.IsTweening(&objectA));
}

TEST_F(TweenLifetimeTest, IsTweeningCanIgnorePausedTweens)
{
    Probe<float> a;
    Tween t = tweens.To(a.Get(), a.Set(), 1.0f, 1.0f).SetTarget(&objectA).Pause();
    EXPECT_TRUE(tweens.IsTweening(&objectA));
    // With true as the second argument a paused tween no longer counts, although it is still alive
    // and holds its key.
    EXPECT_FALSE(tweens.IsTweening(&objectA, true));
    t.Play();
    EXPECT_TRUE(tweens.IsTweening(&objectA, true));
    t.SetTarget(&objectB); // moving it to another key
    EXPECT_FALSE(tweens.IsTweening(&objectA));
    EXPECT_TRUE(tweens.IsTweening(&objectB));
    EXPECT_FALSE(tweens.IsTweening(nullptr));
}

// ---- Complete and Kill -----------------------------------------------------------------------

TEST_F(TweenLifetimeTest, CompleteSetsTheEndAndFiresOnCompleteOnce)
{
    Probe<float> p(1.0f);
    int completed = 0, killed = 0;
    Tween t = tweens.To(p.Get(), p.Set(), 9.0f, 2.0f).SetDelay(1.0f).OnComplete([&] { ++completed; }).OnKill([&] {
        ++killed;
    });
    Step(tweens, 0.5f); // still in its delay
    t.Complete();
    EXPECT_EQ(p.value, 9.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    // The first Complete ended the tween, so the handle is now inactive and neither this call nor
    // the Kill after it may fire a callback again.
    t.Complete();
    t.Kill(true);
    Step(tweens, 1.0f, 4);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    // The single write is the jump to the end value: the delay wrote nothing, and the later steps
    // no longer reach the tween.
    EXPECT_EQ(p.writes, 1);
}

TEST_F(TweenLifetimeTest, CompletingAnEndlessTweenEndsItsCurrentLoop)
{
    Probe<float> p;
    int completed = 0;
    Tween t = tweens.To(p.Get(), p.Set(), 10.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    Step(tweens, 0.5f, 3); // half-way back in the second (backward) loop
    // An endless tween has no last loop to jump to. At 1.5 s it is in its second loop, which runs
    // from 10 back to 0, so completing it lands on 0 and not on 10.
    t.Complete();
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenLifetimeTest, KillLeavesTheValueWhereItIs)
{
    Probe<float> p;
    int completed = 0;
    Tween t = tweens.To(p.Get(), p.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Step(tweens, 0.25f);
    t.Kill();
    Step(tweens, 0.25f, 8);
    // A quarter of a linear 0 to 10 is 2.5. The eight steps after the kill would have carried a
    // living tween to 10.
    EXPECT_FLOAT_EQ(p.value, 2.5f);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenLifetimeTest, KillAllStopsEverything)
{
    Probe<float> a, b, c;
    tweens.To(a.Get(), a.Set(), 1.0f, 1.0f);
    tweens.To(b.Get(), b.Set(), 1.0f, 1.0f).SetUpdate(true);
    tweens.CreateSequence().Append(tweens.To(c.Get(), c.Set(), 1.0f, 1.0f));
    // The appended tween belongs to its sequence and is not counted by itself, so four created
    // objects give a count of three.
    EXPECT_EQ(tweens.ActiveCount(), 3);
    EXPECT_EQ(tweens.KillAll(), 3);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    Step(tweens, 0.5f);
    EXPECT_EQ(a.writes + b.writes + c.writes, 0);
}

// ---- Handles ---------------------------------------------------------------------------------

TEST_F(TweenLifetimeTest, HandlesOfEndedTweensReadInactiveAndDoNothing)
{
    Probe<float> a, b;
    Tween finished = tweens.To(a.Get(), a.Set(), 1.0f, 0.25f);
    Step(tweens, 0.5f);
    EXPECT_FALSE(finished.IsActive());
    EXPECT_FALSE(finished.IsPlaying());
    EXPECT_EQ(finished.Duration(), 0.0f);
    EXPECT_EQ(finished.Elapsed(), 0.0f);

    // The finished tween's record is reused by the next one; the old handle must not reach it.
    int newCompleted = 0;
    Tween fresh = tweens.To(b.Get(), b.Set(), 1.0f, 1.0f).OnComplete([&] { ++newCompleted; });
    finished.Kill();
    finished.Complete();
    // The setters keep returning a handle even when it is inactive, so a whole chain can be called
    // on it. Had a setter reached the new tween, the delay or the pause would keep it from
    // completing at 1 s below.
    finished.SetDelay(5.0f).SetLoops(3).Pause().OnComplete([] { FAIL() << "reached a reused record"; });
    EXPECT_NE(finished, fresh);
    EXPECT_TRUE(fresh.IsPlaying());
    Step(tweens, 0.5f, 2);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_EQ(newCompleted, 1);

    // Handles that never belonged to a tween must accept the same calls as those of ended ones.
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.SetEase(Ease::InQuad).Kill();
    Sequence noSequence;
    noSequence.Append(none).AppendInterval(1.0f).Complete();
    EXPECT_FALSE(noSequence.IsActive());
}

TEST_F(TweenLifetimeTest, StaticFacadeDrivesTheSharedManager)
{
    // The facade's manager outlives a single test, so tweens left there by others would upset the
    // counts below.
    eng::Tweens::KillAll();
    Probe<float> p;
    int key = 0;
    eng::Tweens::To(p.Get(), p.Set(), 2, 0.5f).SetEase(Ease::Linear).SetTarget(&key);
    EXPECT_EQ(eng::Tweens::ActiveCount(), 1);
    EXPECT_TRUE(eng::Tweens::IsTweening(&key));
    eng::Tweens::Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(p.value, 1.0f);
    // The tween is only half done and its getter and setter point at the local probe, so it has to
    // be removed before this function returns.
    EXPECT_EQ(eng::Tweens::KillTarget(&key), 1);
    EXPECT_EQ(eng::Tweens::ActiveCount(), 0);
}

// ---- Callbacks changing the manager during Update --------------------------------------------

TEST_F(TweenLifetimeTest, TweenKillingItselfFromItsUpdateStopsAtOnce)
{
    Probe<float> p;
    int updates = 0, killed = 0;
    // Declared before the tween is made so that the callback can capture it by reference. The
    // handle is assigned once the chain has returned, which is early enough because callbacks
    // first run during Step.
    Tween self;
    self = tweens.To(p.Get(), p.Set(), 1.0f, 1.0f)
               .OnUpdate([&] {
                   if (++updates == 2) self.Kill();
               })
               .OnKill([&] { ++killed; });
    Step(tweens, 0.1f, 6);
    EXPECT_EQ(updates, 2);
    // The value is written before OnUpdate runs, so the frame that kills the tween still counts as
    // a write: two updates, two writes, and none in the four frames left.
    EXPECT_EQ(p.writes, 2);
    EXPECT_EQ(killed, 1);
}

TEST_F(TweenLifetimeTest, TweenCompletingItselfFromItsUpdateCompletesOnce)
{
    Probe<float> p;
    int completed = 0;
    Tween self;
    self = tweens.To(p.Get(), p.Set(), 5.0f, 1.0f).OnUpdate([&] { self.Complete(); }).OnComplete([&] { ++completed; });
    Step(tweens, 0.1f, 3);
    EXPECT_EQ(p.value, 5.0f);
    EXPECT_EQ(completed, 1);

    // The same on the frame the tween ends by itself.
    Probe<float> q;
    int qCompleted = 0;
    Tween last;
    // One 0.5 s step passes the whole 0.1 s duration, so the natural end and the Complete call
    // from OnUpdate meet in the same frame and must together fire OnComplete once.
    last = tweens.To(q.Get(), q.Set(), 1.0f, 0.1f).OnUpdate([&] { last.Complete(); }).OnComplete([&] { ++qCompleted; });
    Step(tweens, 0.5f);
    EXPECT_EQ(qCompleted, 1);
}

TEST_F(TweenLifetimeTest, CallbackKillingATweenLaterInTheFrameKeepsItFromWriting)
{
    Probe<float> first, second;
    Tween victim;
    // This tween is created before its victim and so is updated first. The kill lands when the
    // victim is still due in the same frame, and in the later frames it falls on a dead handle.
    tweens.To(first.Get(), first.Set(), 1.0f, 1.0f).OnUpdate([&] { victim.Kill(); });
    victim = tweens.To(second.Get(), second.Set(), 1.0f, 1.0f);
    Step(tweens, 0.1f, 3);
    EXPECT_EQ(second.writes, 0);
}

TEST_F(TweenLifetimeTest, TweensCreatedInACallbackStartOnTheNextFrame)
{
    // Enough new tweens to grow the pool while the manager walks it.
    Probe<float> trigger;
    // Sized once and never resized, because the getters and setters keep the addresses of the
    // probes.
    std::vector<Probe<float>> spawned(300);
    tweens.To(trigger.Get(), trigger.Set(), 1.0f, 0.1f).OnComplete([&] {
        for (auto& p : spawned) tweens.To(p.Get(), p.Set(), 1.0f, 0.2f).SetEase(Ease::Linear);
    });
    Step(tweens, 0.1f);
    EXPECT_EQ(trigger.value, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 300);
    for (auto& p : spawned) EXPECT_EQ(p.writes, 0);
    // The first frame of the new tweens: 0.1 s of a linear 0.2 s gives 0.5. Had they also been
    // moved in the frame that created them, they would be at their end already.
    Step(tweens, 0.1f);
    for (auto& p : spawned) EXPECT_FLOAT_EQ(p.value, 0.5f);
    Step(tweens, 0.1f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenLifetimeTest, ChainedTweensFromOnCompleteOnTheSameTarget)
{
    // Completing a target runs OnComplete, which starts the next animation on that object:
    // the new one was not there when the call began and lives on.
    Probe<float> p;
    tweens.To(p.Get(), p.Set(), 1.0f, 1.0f).SetTarget(&objectA).OnComplete([&] {
        tweens.To(p.Get(), p.Set(), 0.0f, 1.0f).SetTarget(&objectA).SetEase(Ease::Linear);
    });
    // The count covers only the tween that was there at the call, not the one its OnComplete adds.
    EXPECT_EQ(tweens.CompleteTarget(&objectA), 1);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_TRUE(tweens.IsTweening(&objectA));
    Step(tweens, 0.5f);
    EXPECT_FLOAT_EQ(p.value, 0.5f);
}

TEST_F(TweenLifetimeTest, KillAllFromInsideCallbacks)
{
    Probe<float> a, b, c;
    int aCompleted = 0;
    tweens.To(a.Get(), a.Set(), 1.0f, 0.1f).OnComplete([&] {
        ++aCompleted;
        // Runs while the manager is still inside Update, with b waiting for its turn in this
        // frame. The zero writes checked below show that b is skipped at once, not from the next
        // frame on.
        tweens.KillAll();
        tweens.To(c.Get(), c.Set(), 1.0f, 0.1f); // created after the kill: survives
    });
    tweens.To(b.Get(), b.Set(), 1.0f, 1.0f);
    Step(tweens, 0.2f);
    EXPECT_EQ(aCompleted, 1);
    EXPECT_EQ(b.writes, 0);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Step(tweens, 0.2f);
    EXPECT_EQ(c.value, 1.0f);
}

TEST_F(TweenLifetimeTest, SequenceCallbackKillingItsOwnSequence)
{
    Probe<float> after;
    Sequence s;
    int killed = 0;
    // The callback stands at time zero, ahead of the tween, so the kill comes while the sequence
    // is playing its first frame. It must stop there instead of going on to the next item.
    s = tweens.CreateSequence()
            .AppendCallback([&] { s.Kill(); })
            .Append(tweens.To(after.Get(), after.Set(), 1.0f, 0.5f))
            .OnKill([&] { ++killed; });
    Step(tweens, 0.1f, 5);
    EXPECT_EQ(after.writes, 0);
    EXPECT_EQ(killed, 1);
}

TEST_F(TweenLifetimeTest, CallbackMayReplaceItsOwnCallback)
{
    Probe<float> p;
    std::vector<int> calls;
    Tween t;
    t = tweens.To(p.Get(), p.Set(), 1.0f, 1.0f).OnUpdate([&] {
        calls.push_back(1);
        // Replaces the callable that is running at this moment, so the manager must not destroy it
        // before it returns. The new one takes over from the next frame, giving one entry per
        // frame: 1, 2, 2.
        t.OnUpdate([&] { calls.push_back(2); });
    });
    Step(tweens, 0.1f, 3);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

} // namespace
