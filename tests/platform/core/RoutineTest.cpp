/*
 * Drives coroutines through a World stepped by hand in frames of 1/60 s and checks when they
 * start, resume, stop and fail. The tests start them on a Host component, step some frames, then
 * read the counters, flags or log that the coroutines write through references. The World is one
 * shared instance, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace eng;

namespace {

class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        World::Get().Reset();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override { World::Get().Reset(); }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i) World::Get().Frame(1.0f / 60.0f);
    }
    Host* host = nullptr;
    std::vector<std::string> log;
};

Routine Child(std::vector<std::string>& log)
{
    log.push_back("child begins");
    co_await WaitNextFrame();
    log.push_back("child ends");
}

Routine Parent(std::vector<std::string>& log)
{
    log.push_back("parent begins");
    co_await Child(log);
    log.push_back("parent ends");
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitAndNestedRoutinesFinishFirst)
{
    host->StartRoutine(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
    // One frame ends the child's wait and carries on into the parent, which adds its last line
    // without a frame of its own.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent ends"}));
    EXPECT_EQ(World::Get().runningRoutineCount(), 0u);
}

// Has no end of its own, so a count that stands still shows that the routine was stopped.
Routine CountFrames(int& frames)
{
    for (;;) {
        co_await WaitNextFrame();
        ++frames;
    }
}

TEST_F(RoutineTest, StoppedWhenItsOwnerIsDeactivatedOrDestroyed)
{
    int a = 0, b = 0;
    host->StartRoutine(CountFrames(a));
    auto* other = GameObject::Create("Other")->AddComponent<Host>();
    other->StartRoutine(CountFrames(b));
    Frames(3);
    // Takes hold before the next frame, so a stays at 3.
    host->gameObject().SetActive(false);
    Destroy(&other->gameObject());
    Frames(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4); // destruction waits for the end of the frame, so it ran once more

    EXPECT_EQ(World::Get().runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, HandleStopsOneRoutine)
{
    int a = 0, b = 0;
    auto ha = host->StartRoutine(CountFrames(a));
    host->StartRoutine(CountFrames(b));
    Frames(2);
    host->StopRoutine(ha);
    Frames(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
}

Routine WaitScaled(float s, bool& done)
{
    co_await WaitSeconds(s);
    done = true;
}
Routine WaitReal(float s, bool& done)
{
    co_await WaitRealSeconds(s);
    done = true;
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroRealWaitsDoNot)
{
    bool scaled = false, real = false;
    host->StartRoutine(WaitScaled(0.5f, scaled));
    host->StartRoutine(WaitReal(0.5f, real));
    // Set after both waits have begun. The 40 frames are about 0.67 s of real time, past the 0.5 s
    // asked for, while scaled time gains nothing.
    Time::timeScale = 0.0f;
    Frames(40);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::timeScale = 1.0f;
    // 0.5 s is 30 frames; one more leaves room for rounding.
    Frames(31);
    EXPECT_TRUE(scaled);
}

// A wait of a whole number of frames ends on its last frame however long the game has run: the
// clock is a float, and after hours its steps are no longer exact sixtieths of a second.
TEST_F(RoutineTest, TimedWaitsLastTheSameFramesWhateverTheClockReads)
{
    struct Case {
        float seconds;
        int frames; // frames of 1/60 s after the one the wait begins in
    };
    // A part of a frame counts as a whole one: 0.11 s is 6.6 frames, so 7. A wait of zero still
    // takes one frame.
    const Case cases[] = {{0.1f, 6}, {0.5f, 30}, {1.0f, 60}, {0.11f, 7}, {0.0f, 1}};
    for (float clock : {0.0f, 6.6f, 10.0f, 40000.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("clock at " + std::to_string(clock) + " s, waiting " + std::to_string(c.seconds) + " s");
            // Near 40000 a float moves in steps of 1/256 s, so adding 1/60 s gains 4/256 = 0.0156
            // s. Sixty such frames add up to 0.94 s, yet the 1 s wait must still end on frame 60.
            Time::time = Time::unscaledTime = clock;
            bool scaled = false, real = false;
            host->StartRoutine(WaitScaled(c.seconds, scaled));
            host->StartRoutine(WaitReal(c.seconds, real));
            Frames(c.frames - 1);
            EXPECT_FALSE(scaled);
            EXPECT_FALSE(real);
            Frames(1);
            EXPECT_TRUE(scaled);
            EXPECT_TRUE(real);
        }
    }
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame)
{
    // The condition holds from the start, so done staying false until a frame has run shows that
    // it is not tested at once.
    bool flag = true, done = false;
    // References come in as parameters because a coroutine keeps its parameters in its own frame,
    // while captures would stay behind in the lambda object.
    auto r = [](bool& f, bool& d) -> Routine {
        co_await WaitUntil([&f] { return f; });
        d = true;
    };
    host->StartRoutine(r(flag, done));
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, ExceptionInsideARoutineIsReportedAndEndsIt)
{
    std::vector<std::string> errors;
    World::SetErrorReporter([&](const std::string& m) { errors.push_back(m); });
    auto r = []() -> Routine {
        co_await WaitNextFrame();
        throw std::runtime_error("boom");
    };
    host->StartRoutine(r());
    // The first frame throws; the second would bring another report if the routine were still
    // alive.
    Frames(2);
    // The reporter holds a reference to the local errors, so it is taken out before that vector
    // goes away.
    World::SetErrorReporter(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_EQ(World::Get().runningRoutineCount(), 0u);
}

} // namespace
