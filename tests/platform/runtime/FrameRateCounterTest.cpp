#include <gtest/gtest.h>

#include "platform/runtime/FrameRateCounter.h"

using namespace eng;

namespace {

// Presents `frames` frames `gap` seconds apart from `start`; returns the time of the last one.
double PresentSteadily(FrameRateCounter& counter, double start, int frames, double gap)
{
    double now = start;
    for (int i = 0; i < frames; ++i) {
        now = start + gap * double(i);
        counter.Presented(now);
    }
    return now;
}

} // namespace

TEST(FrameRateCounter, ShowsPresentsOverWallTime)
{
    struct Case {
        const char* what;
        double gap; // seconds between presents
        double expected;
    } cases[] = {
        {"vsync at 60 Hz", 1.0 / 60.0, 60.0},
        {"a slow renderer at 46", 1.0 / 46.0, 46.0},
        {"an unpaced loop", 1.0 / 400.0, 400.0},
        {"a stall of a frame a second", 1.0, 1.0},
    };
    for (const Case& c : cases) {
        FrameRateCounter counter;
        PresentSteadily(counter, 1000.0, int(3.0 / c.gap) + 1, c.gap);
        EXPECT_NEAR(counter.Rate(), c.expected, c.expected * 0.01) << c.what;
        EXPECT_NEAR(counter.RunRate(), c.expected, c.expected * 0.01) << c.what;
    }
}

TEST(FrameRateCounter, ShowsNothingBeforeAWindowHasPassed)
{
    FrameRateCounter counter;
    EXPECT_EQ(counter.Rate(), 0.0);
    EXPECT_EQ(counter.RunRate(), 0.0);
    counter.Presented(5.0);
    EXPECT_EQ(counter.RunRate(), 0.0); // one present is no interval yet
    PresentSteadily(counter, 5.0 + 1.0 / 60.0, 20, 1.0 / 60.0);
    EXPECT_EQ(counter.Rate(), 0.0); // a third of a second: the window is still open
    EXPECT_EQ(counter.Presents(), 21);
}

TEST(FrameRateCounter, FollowsAChangeOfRateWithinAWindow)
{
    // Sixty frames a second, then the game drops to twenty (a big pour): the shown rate must say
    // twenty after the next full window, not a blend of the run so far.
    FrameRateCounter counter;
    double last = PresentSteadily(counter, 0.0, 121, 1.0 / 60.0);
    EXPECT_NEAR(counter.Rate(), 60.0, 0.6);
    PresentSteadily(counter, last + 1.0 / 20.0, 20, 1.0 / 20.0);
    EXPECT_NEAR(counter.Rate(), 20.0, 0.2);
    // Over the whole run: 140 gaps in 2 + 1 seconds.
    EXPECT_NEAR(counter.RunRate(), 140.0 / 3.0, 0.5);
}

TEST(FrameRateCounter, KeepsTheLongestFrameOfEachWindow)
{
    // A steady 60 with one frame of a quarter second (a screen built at once), then steady again:
    // the window holding the stall names it, the next one forgets it.
    FrameRateCounter counter;
    double last = PresentSteadily(counter, 0.0, 31, 1.0 / 60.0);
    EXPECT_NEAR(counter.LongestFrame(), 1.0 / 60.0, 1e-9);
    counter.Presented(last + 0.25);
    last = PresentSteadily(counter, last + 0.25 + 1.0 / 60.0, 20, 1.0 / 60.0);
    EXPECT_NEAR(counter.LongestFrame(), 0.25, 1e-9);
    EXPECT_LT(counter.Rate(), 45.0);
    PresentSteadily(counter, last + 1.0 / 60.0, 31, 1.0 / 60.0);
    EXPECT_NEAR(counter.LongestFrame(), 1.0 / 60.0, 1e-9);
}
