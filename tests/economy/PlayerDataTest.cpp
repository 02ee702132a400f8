/*
 * Checks how the player record is read, repaired and stored, using the fixture's preferences as
 * the storage behind it. Level results and the chosen level go to storage at once, while plain
 * fields such as coins stay in memory until Save. A later run is imitated by
 * PlayerData::ResetForTests followed by Load, which fills the record from the stored keys again.
 * Load also mends a star total that is too low and passes the free prize cycle through its hooks,
 * while CheckTimeoutData puts default skins in place of those that can no longer be used. Tests
 * that depend on the number of levels write small count files into assets of their own.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EconomyTestSupport.h"
#include "platform/log/LogCapture.h"

namespace {

using economytest::EconomyTest;
using economytest::kDay;
using economytest::kNow;
using economytest::WriteFile;

using PlayerDataTest = EconomyTest;

TEST_F(PlayerDataTest, FirstLaunchReadsTheDefaults)
{
    // Instance does not create the record; it stays null until the first Load.
    EXPECT_EQ(PlayerData::Instance(), nullptr);
    PlayerData& record = PlayerData::Load();
    EXPECT_EQ(PlayerData::Instance(), &record);

    EXPECT_EQ(record.hints, 5);
    EXPECT_EQ(record.coins, 100);
    EXPECT_EQ(record.stars, 0);
    EXPECT_EQ(record.bestScore, 0);
    EXPECT_EQ(record.bestScoreCatchThemAll, 0);
    EXPECT_EQ(record.usedPencil, cosmetics().GetDefaultPencilName());
    EXPECT_EQ(record.usedGlass, cosmetics().GetDefaultGlassName());
    EXPECT_EQ(record.usedWater, cosmetics().GetDefaultWaterName());
    EXPECT_FALSE(record.usedPencil.empty());
    EXPECT_FALSE(record.isRated);
    EXPECT_EQ(record.rateCounter, 0);
    EXPECT_EQ(record.userType, 1);
    EXPECT_EQ(record.freePrizeCycleIndex, 0);
    EXPECT_EQ(record.CurrentLevel("Main"), 1);
    EXPECT_EQ(record.CurrentLevel("DontDrop"), 1);
    for (int level : {1, 4, 30})
        EXPECT_EQ(record.LevelStars("Main", level), 0) << level;
    EXPECT_FALSE(record.IsChallengeCompleted("DontDrop"));

    // A second Load reads the same record again.
    record.coins = 7;
    // The object is refilled in place, so references taken earlier stay valid, but the unsaved 7
    // coins are lost to the default of 100.
    EXPECT_EQ(&PlayerData::Load(), &record);
    EXPECT_EQ(record.coins, 100);
}

TEST_F(PlayerDataTest, SaveWritesEveryFieldUnderItsKeyAndALaterRunReadsThemBack)
{
    PlayerData& record = PlayerData::Load();
    // The numbers and the flag all differ from the first-launch defaults, so a field that was
    // skipped by Save or by Load would show up below.
    record.stars = 31;
    record.hints = 2;
    record.coins = 4321;
    record.bestScore = 77;
    record.bestScoreCatchThemAll = 88;
    record.usedPencil = "pencil_gold";
    record.usedGlass = "frog_pink";
    record.usedWater = "candy_blue";
    record.isRated = true;
    record.rateCounter = 3;
    record.userType = 0;
    record.freePrizeCycle = "3,0,1";
    record.freePrizeCycleIndex = 2;
    EXPECT_TRUE(record.Save());

    const std::pair<const char*, int> ints[] = {
        {"star", 31}, {"hint", 2}, {"coin", 4321}, {"best_score", 77}, {"best_score_catch_them_all", 88},
        {"rated", 1}, {"rate_counter", 3}, {"userType", 0}, {"freePrize.Index", 2},
    };
    // The fallback of -1 tells a missing key from a stored 0, which matters for userType.
    for (const auto& [key, value] : ints)
        EXPECT_EQ(prefs().GetInt(key, -1), value) << key;
    const std::pair<const char*, const char*> strings[] = {
        {"Cosmetic_Used_Pencil", "pencil_gold"}, {"Cosmetic_Used_Glass", "frog_pink"},
        {"Cosmetic_Used_Water", "candy_blue"}, {"freePrize.Cycle", "3,0,1"},
    };
    for (const auto& [key, value] : strings)
        EXPECT_EQ(prefs().GetString(key), value) << key;
    EXPECT_FALSE(prefs().HasKey("legacy_level")) << "Save leaves the per-level entries alone";

    // Dropping the record and reopening the preferences makes the values below come from the file
    // and not from memory.
    PlayerData::ResetForTests();
    eng::Prefs::OpenShared(prefs().FilePath().parent_path()); // a new run on the same file
    PlayerData& again = PlayerData::Load();
    EXPECT_EQ(again.stars, 31);
    EXPECT_EQ(again.coins, 4321);
    EXPECT_EQ(again.hints, 2);
    EXPECT_EQ(again.bestScore, 77);
    EXPECT_EQ(again.bestScoreCatchThemAll, 88);
    EXPECT_EQ(again.usedPencil, "pencil_gold");
    EXPECT_EQ(again.usedGlass, "frog_pink");
    EXPECT_EQ(again.usedWater, "candy_blue");
    EXPECT_TRUE(again.isRated);
    EXPECT_EQ(again.rateCounter, 3);
    EXPECT_EQ(again.userType, 0);
    EXPECT_EQ(again.freePrizeCycle, "3,0,1");
    EXPECT_EQ(again.freePrizeCycleIndex, 2);
}

TEST_F(PlayerDataTest, RatedFlagReadsTrueOnlyForTheStoredOne)
{
    PlayerData& record = PlayerData::Load();
    // The flag is true for exactly 1, unlike the usual conversion of an int to bool: 2 and -1 read
    // as false. An empty optional stands for a key that is absent.
    const std::pair<std::optional<int>, bool> cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {2, false}, {-1, false}};
    for (const auto& [stored, expected] : cases) {
        if (stored)
            prefs().SetInt("rated", *stored);
        else
            prefs().DeleteKey("rated");
        // Read refills the existing record, so each stored value can be tried without a new run.
        record.Read();
        EXPECT_EQ(record.isRated, expected) << (stored ? std::to_string(*stored) : "absent");
    }
}

TEST_F(PlayerDataTest, MainLevelStarsOnlyRiseAndTheTotalGrowsByTheImprovement)
{
    PlayerData& record = PlayerData::Load();
    record.stars = 10;
    struct Step {
        int stars;
        int entry;
        int total;
    };
    // Starting from 10, two stars add 2 and give 12. One star is no improvement and changes
    // nothing. Three stars add just the difference, 3 - 2 = 1, and give 13. Zero stars leave both
    // numbers as they are.
    const Step steps[] = {{2, 2, 12}, {1, 2, 12}, {3, 3, 13}, {0, 3, 13}};
    for (const Step& s : steps) {
        // The form without a class name works on the main levels, which is why the result is found
        // under "Main" and legacy_level_4.
        record.CompleteLevel(4, s.stars);
        EXPECT_EQ(record.LevelStars("Main", 4), s.entry) << "after " << s.stars << " stars";
        EXPECT_EQ(prefs().GetInt("legacy_level_4"), s.entry) << "the entry is stored at once";
        EXPECT_EQ(record.stars, s.total) << "after " << s.stars << " stars";
    }
    EXPECT_EQ(prefs().GetInt("star", -1), 13) << "the total is stored with the entry";
    EXPECT_FALSE(prefs().HasKey("legacy_level_completed"));
}

// A game stopped (quit, crash, kill) between a win and the result screen's Save: what is on
// disk must hold the level's stars and the total together.
TEST_F(PlayerDataTest, AWinReachesTheDiskWithItsStarTotalBeforeAnySave)
{
    PlayerData& record = PlayerData::Load();
    record.CompleteLevel(1, 3);
    record.CompleteLevel(2, 2);
    record.coins = 999; // changed in memory, never saved

    // Another connection sees only what was committed, as the next run would.
    eng::Prefs onDisk(prefs().FilePath());
    EXPECT_EQ(onDisk.GetInt("legacy_level_1"), 3);
    EXPECT_EQ(onDisk.GetInt("legacy_level_2"), 2);
    // The total is 3 + 2 = 5; the fallback of -1 would show that the key had not been written at
    // all.
    EXPECT_EQ(onDisk.GetInt("star", -1), 5);
    EXPECT_FALSE(onDisk.HasKey("coin")) << "only the win itself is written before Save";
}

// Load adds up the stored stars of the main levels, each kept to 0..3, and raises the total when
// it lies below that sum. It does not lower a higher total, so 7 stays 7 although the single entry
// holds 1.
TEST_F(PlayerDataTest, LoadRaisesATotalBelowTheStoredMainLevelStarsOnce)
{
    // Thirty levels of its own, so "the last level" does not move as chapters are added.
    WriteFile(ownAssets() / "Levels/Main/count", "30");
    UseOwnAssets();
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> stored;
        int expected;
    };
    // Worked sums: 3 + 2 lifts a total of 0 to 5; 1000 counts as 3 and -50 as 0, which gives 3;
    // with thirty levels, entry 30 adds its 2 while entry 31 is ignored.
    const Case cases[] = {
        {"a total lost after two wins", {{"legacy_level_1", 3}, {"legacy_level_2", 2}, {"star", 0}}, 5},
        {"no total at all", {{"legacy_level_1", 3}}, 3},
        {"a total above the sum stays", {{"legacy_level_1", 1}, {"star", 7}}, 7},
        {"entries beyond 3 or below 0 count as 3 and 0",
         {{"legacy_level_1", 1000}, {"legacy_level_2", -50}, {"star", 0}}, 3},
        {"the last level counts, one past it does not", {{"legacy_level_30", 2}, {"legacy_level_31", 3}}, 2},
        {"challenge levels never count", {{"level_DontDrop_1", 3}, {"star", 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the old record goes first, then the keys of the previous case, and
        // the new entries must be in place before Load, because that is where the total is mended.
        PlayerData::ResetForTests();
        prefs().DeleteAll();
        for (const auto& [key, value] : c.stored)
            prefs().SetInt(key, value);
        EXPECT_EQ(PlayerData::Load().stars, c.expected);
        // A second connection reads the file, so this proves that the repair was committed without
        // a call to Save.
        EXPECT_EQ(eng::Prefs(prefs().FilePath()).GetInt("star", 0), c.expected) << "the mended total is stored";
    }
}

// Main levels are clamped to 1..count. A challenge also accepts count + 1, the state after its
// last level, and anything beyond that goes back to 1 and not to the last level.
TEST_F(PlayerDataTest, StoredCurrentLevelIsKeptToTheLevelsOfItsClass)
{
    PlayerData& record = PlayerData::Load();
    WriteFile(ownAssets() / "Levels/Main/count", "30");
    WriteFile(ownAssets() / "Levels/DontDrop/count", "3");
    UseOwnAssets();
    struct Case {
        const char* levelClass;
        int stored;
        int expected;
    };
    // With 30 main levels, 31 becomes 30; with 3 challenge levels, 4 is kept and 5 becomes 1. The
    // value 2147483647 is the largest 32-bit int, so the range check must not add to it.
    const Case cases[] = {
        {"Main", -7, 1},
        {"Main", 0, 1},
        {"Main", 2147483647, 30},
        {"Main", 31, 30},
        {"Main", 30, 30},
        {"Main", 12, 12},
        {"Main", 1, 1},
        // One past a challenge's last level: every level solved. Further out it starts again.
        {"DontDrop", 4, 4},
        {"DontDrop", 5, 1},
        {"DontDrop", 2147483647, 1},
        {"DontDrop", 3, 3},
        {"DontDrop", 0, 1},
        // No count file: only the lower end is known.
        {"Flip", -7, 1},
        {"Flip", 9, 9},
    };
    for (const Case& c : cases) {
        record.ChooseLevel(c.levelClass, c.stored);
        EXPECT_EQ(record.CurrentLevel(c.levelClass), c.expected) << c.levelClass << " " << c.stored;
    }
}

// Main levels use the prefix "legacy_level" and other classes "level_" plus the class name,
// unchanged even when it contains spaces. The bare prefix holds the current level, and the prefix
// with "_" and a number holds that level's stars. These keys must stay stable, or progress already
// stored would no longer be found.
TEST_F(PlayerDataTest, PerLevelEntriesUseTheClassPrefixWithSpacesKept)
{
    PlayerData& record = PlayerData::Load();
    struct Case {
        const char* levelClass;
        int level;
        const char* starsKey;
        const char* currentKey;
        int current; // a level the class has
    };
    const Case cases[] = {
        {"Main", 12, "legacy_level_12", "legacy_level", 5},
        {"DontDrop", 3, "level_DontDrop_3", "level_DontDrop", 5},
        {"Catch Them All", 7, "level_Catch Them All_7", "level_Catch Them All", 1},
        {"Flip", 1, "level_Flip_1", "level_Flip", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelClass);
        record.CompleteLevel(c.levelClass, c.level, 2);
        EXPECT_EQ(prefs().GetInt(c.starsKey), 2);
        EXPECT_EQ(record.LevelStars(c.levelClass, c.level), 2);
        record.ChooseLevel(c.levelClass, c.current);
        EXPECT_EQ(prefs().GetInt(c.currentKey), c.current);
        EXPECT_EQ(record.CurrentLevel(c.levelClass), c.current);
    }
    // Four classes earned 2 stars each, yet the total is 2 and not 8.
    EXPECT_EQ(record.stars, 2) << "only main levels count towards the total";
    record.ChooseLevel(9);
    EXPECT_EQ(prefs().GetInt("legacy_level"), 9);
}

TEST_F(PlayerDataTest, CompletingTheLastDontDropLevelCompletesTheChallenge)
{
    PlayerData& record = PlayerData::Load();
    // The trailing newline is part of the test: the count must still read as 5.
    WriteFile(ownAssets() / "Levels/DontDrop/count", "5\n");
    WriteFile(ownAssets() / "Levels/Main/count", "3\n");
    UseOwnAssets();

    // Level 4 of 5 is not the last, so the completion key must not even exist yet.
    record.CompleteLevel("DontDrop", 4, 1);
    EXPECT_FALSE(prefs().HasKey("level_DontDrop_completed"));
    EXPECT_FALSE(record.IsChallengeCompleted("DontDrop"));

    record.CompleteLevel("DontDrop", 5, 1);
    EXPECT_TRUE(prefs().HasKey("level_DontDrop_completed"));
    EXPECT_EQ(prefs().GetInt("level_DontDrop_completed"), 1);
    EXPECT_TRUE(record.IsChallengeCompleted("DontDrop"));

    // Level 3 is the last of the three main levels, so a completion key would be written here if
    // Main were treated like a challenge.
    record.CompleteLevel("Main", 3, 3);
    EXPECT_FALSE(prefs().HasKey("legacy_level_completed")) << "the main game is no challenge";

    // Clearing the flag stores 0 and keeps the key, which the fallback of -1 makes visible.
    record.SetChallengeCompleted("DontDrop", false);
    EXPECT_EQ(prefs().GetInt("level_DontDrop_completed", -1), 0);
    EXPECT_FALSE(record.IsChallengeCompleted("DontDrop"));
}

TEST_F(PlayerDataTest, UnreadableLevelCountMeansNoLevelsAndNeverCompletesAChallenge)
{
    PlayerData& record = PlayerData::Load();
    UseOwnAssets();
    struct Case {
        const char* levelClass;
        std::optional<std::string> file;
        int count;
    };
    // Surrounding white space is accepted, but the rest must be one whole positive number that
    // fits an int. "12 levels" is therefore 0 and not 12, and 99999999999 is 0 because it is too
    // large. An empty optional means that no file is written.
    const Case cases[] = {
        {"Alpha", "12", 12},
        {"Beta", " 7\r\n", 7},
        {"Gamma", std::nullopt, 0},
        {"Delta", "seven", 0},
        {"Epsilon", "12 levels", 0},
        {"Zeta", "", 0},
        {"Eta", "-4", 0},
        {"Theta", "99999999999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelClass);
        if (c.file)
            WriteFile(ownAssets() / "Levels" / c.levelClass / "count", *c.file);
        // A capture made anew for each case keeps an error logged for an earlier class from
        // counting here.
        eng::LogCapture log;
        EXPECT_EQ(PlayerData::LevelCount(c.levelClass), c.count);
        // The error naming the file must appear exactly when the count is 0, so a good file must
        // not log it.
        EXPECT_EQ(log.Contains(eng::Log::Level::Error, std::string("Levels/") + c.levelClass + "/count"), c.count == 0);
        if (c.count == 0) {
            // With a count of 0 there is no last level, so finishing level 1 must not be taken for
            // finishing the challenge.
            record.CompleteLevel(c.levelClass, 1, 3);
            EXPECT_FALSE(record.IsChallengeCompleted(c.levelClass));
        }
    }
}

TEST_F(PlayerDataTest, LentSkinWhoseTimeIsOverIsReplacedByTheDefaultAtTheNextStart)
{
    CosmeticDatabase& db = cosmetics();
    struct Kind {
        const char* type;
        // A pointer to member lets one loop run the same steps on each of the three skin fields.
        std::string PlayerData::*field;
        const char* lent;
        const char* key;
        std::string defaultName;
    };
    const Kind kinds[] = {
        {"Pencil", &PlayerData::usedPencil, "pencil_gold", "Cosmetic_Used_Pencil", db.GetDefaultPencilName()},
        {"Glass", &PlayerData::usedGlass, "frog_gold", "Cosmetic_Used_Glass", db.GetDefaultGlassName()},
        {"Water", &PlayerData::usedWater, "candy_rainbow", "Cosmetic_Used_Water", db.GetDefaultWaterName()},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.type);
        // The clock is set before the unlock because the loan is counted from the current time: it
        // ends at kNow + kDay.
        CosmeticClock::SetForTests(kNow);
        PlayerData& record = PlayerData::Load();
        db.UnlockItem(kind.type, kind.lent, kDay);
        record.*kind.field = kind.lent;
        record.Save();

        // Still lent: nothing changes and nothing is written.
        CosmeticClock::SetForTests(kNow + kDay - 1);
        // The coins act as a marker: 999 reaches the preferences only if CheckTimeoutData saves
        // the record, which it must not do while the skin is still lent.
        record.coins = 999;
        record.CheckTimeoutData();
        EXPECT_EQ(record.*kind.field, kind.lent);
        EXPECT_NE(prefs().GetInt("coin"), 999);

        // The end of the loan is exclusive: at kNow + kDay - 1 the skin could still be used, at
        // kNow + kDay it is gone.
        CosmeticClock::SetForTests(kNow + kDay);
        record.CheckTimeoutData();
        EXPECT_EQ(record.*kind.field, kind.defaultName);
        EXPECT_EQ(prefs().GetString(kind.key), kind.defaultName) << "the record is saved";
        EXPECT_EQ(prefs().GetInt("coin"), 999);
        for (const Kind& other : kinds) {
            // Both names refer to elements of the same array, so comparing addresses tells whether
            // they are the same kind.
            if (&other != &kind) {
                EXPECT_EQ(record.*other.field, other.defaultName);
            }
        }
        // Stored coins must leave 999 again, or the check for "nothing is written" would fail for
        // the next kind.
        record.coins = 100;
        record.Save();
    }
}

// Ownership does not help when the catalogue no longer has the name. Load takes the stored name as
// it is; the replacement happens in CheckTimeoutData, which also stores it.
TEST_F(PlayerDataTest, SkinGoneFromTheCatalogueFallsBackToTheDefault)
{
    prefs().SetString("Cosmetic_Used_Glass", "frog_retired");
    prefs().SetInt("Cosmetic.Glass.frog_retired", 1); // bought in an older version
    PlayerData& record = PlayerData::Load();
    EXPECT_EQ(record.usedGlass, "frog_retired");
    record.CheckTimeoutData();
    EXPECT_EQ(record.usedGlass, cosmetics().GetDefaultGlassName());
    EXPECT_EQ(prefs().GetString("Cosmetic_Used_Glass"), cosmetics().GetDefaultGlassName());
}

// A missing catalogue must not be read as "this skin is gone". Otherwise one failed load of the
// assets would replace the player's choice with a default and save it.
TEST_F(PlayerDataTest, WithoutACatalogueTheSkinsInUseAreKept)
{
    prefs().SetString("Cosmetic_Used_Pencil", "pencil_gold");
    UseOwnAssets(); // no catalogue in it
    PlayerData& record = PlayerData::Load();
    record.CheckTimeoutData();
    EXPECT_EQ(record.usedPencil, "pencil_gold");
    EXPECT_EQ(prefs().GetString("Cosmetic_Used_Pencil"), "pencil_gold");
}

TEST_F(PlayerDataTest, FreePrizeCycleIsMadeOnceAndHandedToItsManagerOnEveryRead)
{
    int made = 0;
    std::vector<std::string> handed;
    // The first hook makes a cycle text and the second receives the text in use. Both lambdas
    // refer to local variables of this test, so they must not be called after it ends.
    PlayerData::SetFreePrizeCycleHooks({[&] { ++made; return std::string("3,0,1"); },
                                        [&](const std::string& cycle) { handed.push_back(cycle); }});
    PlayerData& record = PlayerData::Load();
    EXPECT_EQ(record.freePrizeCycle, "3,0,1");
    // Saving puts the text under its key, which is what lets the next Load skip the first hook.
    record.Save();

    PlayerData::ResetForTests();
    PlayerData::Load();
    EXPECT_EQ(made, 1) << "a stored cycle is never remade";
    // Two loads give two hand-overs, one of the text just made and one of the text read back.
    EXPECT_EQ(handed, (std::vector<std::string>{"3,0,1", "3,0,1"}));
}

TEST_F(PlayerDataTest, RecordReadWithoutAFreePrizeManagerDoesNotStoreAnEmptyCycle)
{
    PlayerData& record = PlayerData::Load();
    EXPECT_EQ(record.freePrizeCycle, "");
    EXPECT_TRUE(record.Save());
    // The key has to stay absent, because a stored cycle would keep the next run from asking for a
    // real one.
    EXPECT_FALSE(prefs().HasKey("freePrize.Cycle"));

    // The receiving hook may be null: the cycle is then still made and kept in the record.
    PlayerData::SetFreePrizeCycleHooks({[] { return std::string("4,2"); }, nullptr});
    PlayerData::ResetForTests();
    EXPECT_EQ(PlayerData::Load().freePrizeCycle, "4,2") << "a later run with its manager still makes a real cycle";
}

} // namespace
