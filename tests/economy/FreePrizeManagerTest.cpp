/*
 * Exercises the free prize offers: two opening offers, each drawn from a list of its own, and
 * after them a walk round a shuffled cycle. The tests configure the shared manager and connect it
 * to the player record before PlayerData::Load, so that the load can make or read the cycle
 * through it. Drawing an offer moves userType and freePrizeCycleIndex in the record, and the tests
 * either check those fields or set them to steer the next draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "EconomyTestSupport.h"
#include "economy/FreePrizeManager.h"
#include "platform/core/Random.h"

namespace {

using economytest::EconomyTest;
using K = eFreePrizeType;

class FreePrizeManagerTest : public EconomyTest {
protected:
    // A manager with settings of the test's own, connected to the player record as the game does.
    FreePrizeManager& Manager(std::vector<K> templ)
    {
        FreePrizeManager* m = FreePrizeManager::Instance();
        // One entry in each opening list leaves nothing to chance: the first offer must be the
        // glass and the second the pen.
        m->SetData({{K::CosmeticGlass}, {K::CosmeticPen}, std::move(templ)});
        FreePrizeManager::ConnectToPlayerRecord();
        return *m;
    }
    static std::vector<K> Offers(FreePrizeManager& m, int count)
    {
        std::vector<K> out;
        for (int i = 0; i < count; ++i) out.push_back(m.GetCurrentFreePrizeType());
        return out;
    }
};

TEST_F(FreePrizeManagerTest, ANewPlayerGetsTheTwoHandPickedOffersThenWalksTheirCycleOverAndOver)
{
    const std::vector<K> templ = {K::Gacha, K::GachaBall, K::CosmeticWater, K::CosmeticGlass, K::CosmeticPen, K::Gacha};
    FreePrizeManager& m = Manager(templ);
    PlayerData& record = PlayerData::Load();
    const std::vector<K> cycle = m.cycle();
    ASSERT_EQ(cycle.size(), templ.size());

    const std::vector<K> first = Offers(m, 5);
    EXPECT_EQ(first[0], K::CosmeticGlass);
    EXPECT_EQ(first[1], K::CosmeticPen);
    // The two opening offers leave the cycle untouched, so the other three of the five are
    // cycle[0] to cycle[2].
    EXPECT_EQ(std::vector<K>(first.begin() + 2, first.end()), std::vector<K>(cycle.begin(), cycle.begin() + 3));
    record.Save();

    // Another launch: the same cycle, the walk goes on where it stopped and starts again at its end.
    PlayerData::ResetForTests();
    PlayerData::Load();
    EXPECT_EQ(m.cycle(), cycle);
    const std::vector<K> later = Offers(m, 4);
    // Three entries were used before the save, so four more offers give entries 3, 4 and 5 and
    // then wrap to entry 0.
    EXPECT_EQ(later, (std::vector<K>{cycle[3], cycle[4], cycle[5], cycle[0]}));
    // Six one-digit types and five commas make 11 characters.
    EXPECT_EQ(prefs().GetString("freePrize.Cycle").size(), 2 * templ.size() - 1) << "stored as digits and commas";
}

TEST_F(FreePrizeManagerTest, EachOfTheFirstTwoOffersIsDrawnFromItsWholeList)
{
    FreePrizeManager* m = FreePrizeManager::Instance();
    m->SetData({{K::CosmeticGlass, K::CosmeticPen, K::GachaBall}, {K::Gacha, K::CosmeticWater}, {K::Gacha}});
    FreePrizeManager::ConnectToPlayerRecord();
    PlayerData& record = PlayerData::Load();
    std::set<K> first, second;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        eng::Random::InitState(seed);
        // Setting the type back makes the manager treat the player as new again; the two draws
        // below then move it on to USER_CYCLE.
        record.userType = FreePrizeManager::USER_FIRST_OFFER;
        first.insert(m->GetCurrentFreePrizeType());
        second.insert(m->GetCurrentFreePrizeType());
        EXPECT_EQ(record.userType, FreePrizeManager::USER_CYCLE);
    }
    EXPECT_EQ(first, (std::set<K>{K::CosmeticGlass, K::CosmeticPen, K::GachaBall}));
    EXPECT_EQ(second, (std::set<K>{K::Gacha, K::CosmeticWater}));
}

TEST_F(FreePrizeManagerTest, ACycleIsAShuffleOfTheTemplateWithItsRepeats)
{
    const std::vector<K> templ = {K::CosmeticWater, K::CosmeticWater, K::CosmeticGlass, K::CosmeticPen, K::Gacha, K::Gacha};
    FreePrizeManager& m = Manager(templ);
    std::vector<std::string> seen;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        eng::Random::InitState(seed);
        const std::string text = m.CreateFreePrizeCycle();
        m.CycleFromString(text);
        std::vector<K> sorted = m.cycle(), expected = templ;
        // Sorted copies are equal when both hold each type equally often, whatever order the
        // shuffle gave.
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << text;
        seen.push_back(text);
    }
    // std::unique drops neighbouring repeats, so equal texts must be brought together first.
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1) << "not the same order every time";
}

TEST_F(FreePrizeManagerTest, StoredCycleTextsAreReadPieceByPiece)
{
    struct Case {
        const char* text;
        std::vector<K> cycle;
    };
    // A piece that is empty, not a number or outside the known types reads as Gacha and keeps its
    // place, so "4,,2" still gives three entries. An empty text gives one Gacha, not an empty
    // cycle.
    const Case cases[] = {
        {"3,0,1", {K::CosmeticGlass, K::Gacha, K::GachaBall}},
        {"", {K::Gacha}},
        {"4,x,2", {K::CosmeticPen, K::Gacha, K::CosmeticWater}},
        {"4,,2", {K::CosmeticPen, K::Gacha, K::CosmeticWater}},
        {"9,-1,2", {K::Gacha, K::Gacha, K::CosmeticWater}},
    };
    FreePrizeManager& m = Manager({});
    for (const Case& c : cases) {
        m.CycleFromString(c.text);
        EXPECT_EQ(m.cycle(), c.cycle) << '"' << c.text << '"';
    }
}

TEST_F(FreePrizeManagerTest, AnIndexPastTheEndOfAShorterCycleStartsItAgain)
{
    prefs().SetString("freePrize.Cycle", "2,3");
    prefs().SetInt("freePrize.Index", 7);
    prefs().SetInt("userType", 0);
    FreePrizeManager& m = Manager({K::Gacha});
    PlayerData& record = PlayerData::Load();
    // Index 7 lies past the two stored entries, so the walk starts at entry 0: water, glass, water
    // again, which leaves index 1.
    EXPECT_EQ(Offers(m, 3), (std::vector<K>{K::CosmeticWater, K::CosmeticGlass, K::CosmeticWater}));
    EXPECT_EQ(record.freePrizeCycleIndex, 1);
}

TEST_F(FreePrizeManagerTest, TheShippedSettingsHaveEveryListTheOffersNeed)
{
    const FreePrizeData data = FreePrizeData::Load(FreePrizeManager::SETTINGS_PATH);
    EXPECT_FALSE(data.user1.empty());
    EXPECT_FALSE(data.user2.empty());
    EXPECT_FALSE(data.templ.empty());
}

} // namespace
