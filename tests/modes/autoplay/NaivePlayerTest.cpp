/*
 * Checks the two halves of the naive player without running a game. The first test builds attempts
 * from spout and frog positions alone and checks the geometry of each kind of stroke, which it
 * tells apart by the start of the attempt's name. The second hands made-up level results to the
 * report and checks its verdict on how many levels fell.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "modes/autoplay/NaivePlayer.h"
#include "modes/autoplay/NaiveStrokes.h"

namespace {

using eng::Vec2;

TEST(NaiveStrokes, RampsShelvesAndCupsKnowOnlyTheSpoutsAndFrogs)
{
    // The first spout at (-2, 6) points straight down and the second at (4, 3) points left, so a
    // ramp must start below the one, or to the left of and below the other.
    const std::vector<NaiveSpout> spouts = {{{-2.0f, 6.0f}, {0.0f, -1.0f}}, {{4.0f, 3.0f}, {-1.0f, 0.0f}}};
    const std::vector<Vec2> frogs = {{2.0f, -1.0f}};
    const std::vector<NaiveAttempt> attempts = NaiveAttempts(spouts, frogs);
    // Per height: a ramp and a shelf for each spout, a cup for each frog.
    ASSERT_EQ(attempts.size(), std::size(NAIVE_HEIGHTS) * (spouts.size() * 2 + frogs.size()));
    int ramps = 0, shelves = 0, cups = 0;
    for (const NaiveAttempt& a : attempts) {
        SCOPED_TRACE(a.name);
        ASSERT_FALSE(a.strokes.empty());
        const std::vector<Vec2>& first = a.strokes.front();
        if (a.name.rfind("ramp", 0) == 0) {
            ++ramps;
            ASSERT_EQ(first.size(), 2u);
            // It starts under one of the spouts (past its opening) and ends above the frog.
            const bool underASpout = (std::abs(first[0].x - -2.0f) < 0.01f && first[0].y < 6.0f) ||
                                     (first[0].x < 4.0f && first[0].y < 3.0f);
            EXPECT_TRUE(underASpout);
            EXPECT_NEAR(first[1].x, 2.0f, 0.5f);
            // With the frog at y = -1 the ramp has to end above -0.65.
            EXPECT_GT(first[1].y, -1.0f + 0.35f) << "a ramp never ends in the frog's mouth";
        } else if (a.name.rfind("shelf", 0) == 0) {
            ++shelves;
            ASSERT_EQ(first.size(), 2u);
            EXPECT_FLOAT_EQ(first[0].y, first[1].y) << "shelves are level";
        } else if (a.name.rfind("cup", 0) == 0) {
            ++cups;
            ASSERT_EQ(a.strokes.size(), 2u);
            // The wings stay outside the lips, so they never touch the mouth.
            for (const std::vector<Vec2>& wing : a.strokes)
                for (Vec2 p : wing) EXPECT_GE(std::abs(p.x - 2.0f), 0.7f);
        }
    }
    // Three heights, two spouts and one frog give 3 * 2 ramps, 3 * 2 shelves and 3 * 1 cups, 15
    // attempts in all. These totals are fixed numbers, so a change to the number of heights must
    // be followed here.
    EXPECT_EQ(ramps, 6);
    EXPECT_EQ(shelves, 6);
    EXPECT_EQ(cups, 3);
}

TEST(NaiveTable, AtMostOneGuardedLevelInFiveMayFall)
{
    struct Case {
        const char* name;
        std::vector<int> fallen; // of levels 1-30
        bool within;
    };
    // Levels 11 to 30 are the guarded ones, and a fifth of those twenty is four: four falls still
    // pass and five do not. Falls among levels 1 to 10 do not count, so the row with six falls
    // passes.
    const Case cases[] = {
        {"none falls", {}, true},
        {"only the first chapter falls", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {"four of twenty", {11, 15, 22, 30}, true},
        {"five of twenty", {11, 15, 22, 29, 30}, false},
        {"four and the first chapter", {1, 2, 11, 12, 13, 14}, true},
        {"all of chapter three", {21, 22, 23, 24, 25, 26, 27, 28, 29, 30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<NaiveLevelResult> results;
        // Each level gets a result, fallen or not; one that holds keeps its default fallsTo.
        for (int level = 1; level <= 30; ++level) {
            NaiveLevelResult r;
            r.level = level;
            r.tried = 9;
            for (int f : c.fallen)
                if (f == level) r.fallsTo = "shelf under spout 1, 1 below";
            results.push_back(r);
        }
        std::ostringstream out;
        EXPECT_EQ(ReportNaiveTable(results, 10, out), c.within) << out.str();
        EXPECT_NE(out.str().find("      3 | 10 |"), std::string::npos) << out.str();
    }
}

} // namespace
