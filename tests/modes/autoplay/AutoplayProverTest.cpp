/*
 * Feeds sample output of the automatic player to AutoplayProver::ReadReport and checks the outcome
 * it reads for one level: won or not, the stars, and why it was not won.
 */
#include <gtest/gtest.h>

#include "modes/autoplay/AutoplayProver.h"

namespace {

// The designer's save hangs on this reading of the automatic player's report.
TEST(AutoplayProverTest, TheReportLineOfTheLevelGivesTheOutcome)
{
    // The level number must match whole: the row that asks for level 1 is given a winning line for
    // level 13, and a prefix match would wrongly report three stars.
    struct Case {
        const char* name;
        const char* output;
        int level;
        bool won;
        int stars;
        const char* reason; // a part of the reason
    } cases[] = {
        {"three stars", "level 3: won, 3 stars, ink 4.70 of 15.00, 3.1 s\n1 passed, 0 failed\n", 3, true, 3, ""},
        {"one star", "level 3: won, 1 star, ink 9.00 of 10.00, 3.1 s\n", 3, true, 1, ""},
        {"lost", "level 7: FAILED (lost: the countdown ran out), ink 4.70 of 15.00, 61.0 s\n", 7, false, 0, "lost: the countdown ran out"},
        {"another level's line", "level 13: won, 3 stars, 3.1 s\n", 1, false, 0, "did not play it"},
        {"no game", "autoplay: the game did not reach its first screen\n", 3, false, 0, "did not reach its first screen"},
        {"nothing", "", 3, false, 0, "did not play it"},
    };
    for (const Case& c : cases) {
        LevelProof proof = AutoplayProver::ReadReport(c.output, c.level);
        EXPECT_EQ(proof.won, c.won) << c.name;
        EXPECT_EQ(proof.stars, c.stars) << c.name;
        // An empty expected reason is found at position 0 of any string, so the winning rows ask
        // nothing of it.
        EXPECT_NE(proof.reason.find(c.reason), std::string::npos) << c.name << ": " << proof.reason;
        if (!c.won) {
            EXPECT_FALSE(proof.reason.empty()) << c.name;
        }
    }
}

} // namespace
