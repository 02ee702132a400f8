/*
 * Checks how a drawn prize kind becomes a concrete offer and what granting that offer changes.
 * ChooseFreePrizeOffer reads the cosmetics database and picks at random among the skins that
 * qualify, so the tests either repeat it over fixed seeds or arrange ownership until one answer is
 * left. GrantFreePrizeOffer is fed hand-written offers instead, and its effects are read back from
 * the database, the player record and the saved prefs.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "economy/EconomyTestSupport.h"
#include "modes/FreePrizeOffer.h"
#include "platform/core/Random.h"

namespace {

using economytest::EconomyTest;
using K = eFreePrizeType;

class FreePrizeOfferTest : public EconomyTest {
protected:
    // The kinds and items of many offers for one drawn kind.
    std::set<std::pair<K, std::string>> OffersFor(K drawn)
    {
        // Repeated offers collapse in the set, so the tests can compare exactly which results are
        // possible, whatever their frequency.
        std::set<std::pair<K, std::string>> seen;
        // Fixed seeds make the 40 draws repeatable. They also have to reach every expected skin,
        // since one that never came up would fail the equality checks.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            eng::Random::InitState(seed);
            FreePrizeOffer offer = ChooseFreePrizeOffer(drawn, cosmetics());
            seen.insert({offer.kind, offer.item});
        }
        return seen;
    }
    void OwnFrogs(std::initializer_list<const char*> names)
    {
        for (const char* n : names) cosmetics().UnlockGlass(n);
    }
};

TEST_F(FreePrizeOfferTest, TheWheelAndTheCapsuleMachineAreOfferedAsDrawn)
{
    for (K kind : {K::Gacha, K::GachaBall}) {
        const FreePrizeOffer offer = ChooseFreePrizeOffer(kind, cosmetics());
        EXPECT_EQ(offer.kind, kind);
        EXPECT_TRUE(offer.item.empty());
    }
}

TEST_F(FreePrizeOfferTest, ASkinIsLentOnlyIfThePlayerLacksItAndItIsWorthItsKindsFloor)
{
    // Frogs from 2000 coins, pencils from 1000, any candy but the free one the player has.
    EXPECT_EQ(OffersFor(K::CosmeticGlass), (std::set<std::pair<K, std::string>>{
                                               {K::CosmeticGlass, "frog_orange"}, {K::CosmeticGlass, "frog_purple"}, {K::CosmeticGlass, "frog_gold"}}));
    EXPECT_EQ(OffersFor(K::CosmeticPen), (std::set<std::pair<K, std::string>>{
                                             {K::CosmeticPen, "pencil_green"}, {K::CosmeticPen, "pencil_gold"}, {K::CosmeticPen, "pencil_rainbow"}}));
    // The 40 draws leave at least one entry in the set, so this loop cannot pass by running empty.
    for (const auto& [kind, item] : OffersFor(K::CosmeticWater)) {
        EXPECT_EQ(kind, K::CosmeticWater);
        EXPECT_NE(item, "candy_red") << "the free candy is owned";
    }
    const FreePrizeOffer offer = ChooseFreePrizeOffer(K::CosmeticPen, cosmetics());
    EXPECT_EQ(offer.price, cosmetics().GetPencil(offer.item)->price);
}

TEST_F(FreePrizeOfferTest, AKindWithNothingToLendOrASkinStillLentGivesWayToAnother)
{
    struct Case {
        const char* name;
        void (*arrange)(CosmeticDatabase&);
    };
    // The cases reach the same fallback by different ways. The first unlocks all three frogs that
    // could be offered; the second leaves those three unowned, but a running loan of frog_blue
    // blocks the whole kind.
    const Case cases[] = {
        {"every dear frog owned", [](CosmeticDatabase& db) { for (auto n : {"frog_orange", "frog_purple", "frog_gold"}) db.UnlockGlass(n); }},
        {"a cheap frog still lent", [](CosmeticDatabase& db) { db.UnlockGlass("frog_blue", economytest::kDay); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the unlocks of the case before, or the second case would already own the dear
        // frogs and pass for the wrong reason.
        eng::Prefs::Shared().DeleteAll();
        c.arrange(cosmetics());
        std::set<K> kinds;
        for (const auto& entry : OffersFor(K::CosmeticGlass)) kinds.insert(entry.first);
        EXPECT_EQ(kinds, (std::set<K>{K::CosmeticWater, K::CosmeticPen})) << "a random one of the others";
    }
}

TEST_F(FreePrizeOfferTest, WithNoSkinLeftToLendTheWheelIsOffered)
{
    for (const auto& p : cosmetics().Pencils()) cosmetics().UnlockPencil(p.name);
    for (const auto& g : cosmetics().Glasses()) cosmetics().UnlockGlass(g.name);
    for (const auto& w : cosmetics().Waters()) cosmetics().UnlockWater(w.name);
    for (K drawn : {K::CosmeticWater, K::CosmeticGlass, K::CosmeticPen})
        EXPECT_EQ(ChooseFreePrizeOffer(drawn, cosmetics()).kind, K::Gacha);
}

TEST_F(FreePrizeOfferTest, ATakenSkinIsLentForADayAndPutOn)
{
    struct Case {
        FreePrizeOffer offer;
        const char* message;
    };
    const Case cases[] = {
        {{K::CosmeticPen, "pencil_gold", 1200}, "You received a pencil!\nwithin: 24 hours"},
        {{K::CosmeticGlass, "frog_gold", 3000}, "You received a frog!\nwithin: 24 hours"},
        {{K::CosmeticWater, "candy_blue", 200}, "You received a ball!\nwithin: 24 hours"},
    };
    // The checks below read through this reference, so the grants must change this same record.
    PlayerData& record = PlayerData::Load();
    for (const Case& c : cases) {
        EXPECT_EQ(GrantFreePrizeOffer(c.offer, cosmetics()), c.message);
    }
    EXPECT_EQ(cosmetics().GetPencilUnlockLimitedDuration("pencil_gold"), economytest::kDay);
    EXPECT_TRUE(cosmetics().HasGlass("frog_gold"));
    EXPECT_EQ(record.usedPencil, "pencil_gold");
    EXPECT_EQ(record.usedGlass, "frog_gold");
    EXPECT_EQ(prefs().GetString(PlayerData::USED_WATER_PREF), "candy_blue") << "saved";

    // A day later the lent skins are gone again.
    CosmeticClock::SetForTests(economytest::kNow + economytest::kDay + 1);
    // Nothing here revokes the pencil; moving the clock one past the end of the loan is enough to
    // end ownership.
    EXPECT_FALSE(cosmetics().HasPencil("pencil_gold"));
    EXPECT_EQ(GrantFreePrizeOffer({K::Gacha, "", 0}, cosmetics()), "") << "the wheel is not granted here";
}

} // namespace
