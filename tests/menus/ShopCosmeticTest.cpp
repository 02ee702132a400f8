/*
 * Plays the skins shop as a player would, by taps on its tabs, tiles and popup buttons, and checks
 * the tiles against the catalogue, the player record and the stored settings. Candy, frogs and
 * pencils behave alike, so a table of kinds lets one test body cover all three. Tests that need
 * coins or a lent item prepare and save the record first, then open the shop from the menu.
 * Lending depends on a clock that the tests move by hand, followed by a frame for the tiles to
 * notice.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "economy/CosmeticDatabase.h"
#include "menus/CosmeticGlassItem.h"
#include "menus/CosmeticPencilItem.h"
#include "menus/CosmeticWaterItem.h"
#include "menus/ShopCoin.h"
#include "menus/ShopCosmetic.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace menustest {
namespace {

using eState = CosmeticItemTile::eState;

// The skins shop of the real game scene, opened from the menu's SKINS button, with the
// ownership clock pinned so that lent items count down on the test's command.
class ShopCosmeticTest : public MenusTest {
protected:
    // The value is far beyond 32 bits, so clock arithmetic has to stay in 64.
    static constexpr std::int64_t kNow = 63'900'000'000; // some day in 2025, in seconds since year 1

    void SetUp() override
    {
        // The base fixture resets the game's statics, so the clock is pinned after it and before a
        // test can lend anything.
        MenusTest::SetUp();
        CosmeticClock::SetForTests(kNow);
    }
    void TearDown() override
    {
        // The pinned time is process-wide and would otherwise carry over into the next test.
        CosmeticClock::ResetForTests();
        MenusTest::TearDown();
    }

    // Returns null if another screen is current, which callers assert on. The check inside is an
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    ShopCosmetic* OpenShopFromMenu()
    {
        BootGame();
        TapAndSettle(Find("Button Shop Cosmetic"));
        EXPECT_EQ(currentName(), "Shop Cosmetic");
        return Current<ShopCosmetic>();
    }
    // This and Record() dereference the instance unchecked, so tests that need them before
    // BootGame call PlayerData::Load() first.
    static CosmeticDatabase& Database() { return *CosmeticDatabase::Instance(); }
    static PlayerData& Record() { return *PlayerData::Instance(); }
    // What a fresh start of the game would read.
    static int StoredCoins() { return eng::Prefs::Shared().GetInt(PlayerData::COINS_PREF, -1); }
    // A key that was never written reads as "(none)", which cannot be mistaken for an item's name.
    static std::string StoredUsed(const char* key) { return eng::Prefs::Shared().GetString(key, "(none)"); }

    // The three kinds side by side, so each behaviour is checked for all of them.
    struct Kind {
        const char* tab;
        const char* title;
        // Points to the record's field for this kind: Record().*kind.used reads the name of the
        // item in use.
        std::string PlayerData::*used;
        // The index is the item's place in the catalogue, the same one that names() uses.
        CosmeticItemTile* (*tile)(ShopCosmetic&, size_t);
        std::vector<std::string> (*names)();
        const char* type;
        const char* usedKey;
    };
    static std::string StoredUsed(const Kind& kind) { return StoredUsed(kind.usedKey); }
    // The lambdas look up the database and the tiles when they are called, so a list built early
    // does not hold old tiles.
    static std::vector<Kind> Kinds()
    {
        return {
            {"Tabs/Tab Candy", "Buy New Candy", &PlayerData::usedWater,
             [](ShopCosmetic& s, size_t i) -> CosmeticItemTile* { return s.waterItems().at(i).Get(); }, [] { return Names(Database().Waters()); },
             CosmeticDatabase::WATER_TYPE, PlayerData::USED_WATER_PREF},
            {"Tabs/Tab Frogs", "Buy New Skin", &PlayerData::usedGlass,
             [](ShopCosmetic& s, size_t i) -> CosmeticItemTile* { return s.glassItems().at(i).Get(); }, [] { return Names(Database().Glasses()); },
             CosmeticDatabase::GLASS_TYPE, PlayerData::USED_GLASS_PREF},
            {"Tabs/Tab Pencils", "Buy New Pencil", &PlayerData::usedPencil,
             [](ShopCosmetic& s, size_t i) -> CosmeticItemTile* { return s.pencilItems().at(i).Get(); }, [] { return Names(Database().Pencils()); },
             CosmeticDatabase::PENCIL_TYPE, PlayerData::USED_PENCIL_PREF},
        };
    }
    template <class Entry>
    static std::vector<std::string> Names(const std::vector<Entry>& entries)
    {
        std::vector<std::string> names;
        for (const Entry& e : entries) names.push_back(e.name);
        return names;
    }
    template <class Tile>
    static std::vector<std::string> Ids(const std::vector<eng::Ref<Tile>>& tiles)
    {
        std::vector<std::string> ids;
        // A destroyed tile becomes a visible mismatch in the comparison instead of a null
        // dereference.
        for (const auto& t : tiles) ids.push_back(t ? t->id() : "(gone)");
        return ids;
    }
    static int PriceOf(const Kind& kind, size_t index)
    {
        const std::string name = kind.names().at(index);
        // One side is made a std::string so that the text is compared and not the pointers.
        // Whatever is neither water nor glass is taken for a pencil.
        if (kind.type == std::string(CosmeticDatabase::WATER_TYPE)) return Database().GetWater(name)->GetPrice();
        if (kind.type == std::string(CosmeticDatabase::GLASS_TYPE)) return Database().GetGlass(name)->GetPrice();
        return Database().GetPencil(name)->GetPrice();
    }
    // A missing button gives null, which Tap reports as a failed assertion.
    static eng::GameObject* ButtonOf(const eng::Ref<eng::ui::Button>& button) { return button ? &button->gameObject() : nullptr; }
    // Tap runs one frame for the press and one for the release, so the answer has taken effect
    // when this returns.
    void PressYes() { Tap(ButtonOf(Popup::Instance()->m_ButtonOK)); }
    void PressNo() { Tap(ButtonOf(Popup::Instance()->m_ButtonCancel)); }
    static std::string TimerText(CosmeticItemTile* tile) { return tile->panelTimerText() ? tile->panelTimerText()->text() : "(none)"; }
    static bool TimerShown(CosmeticItemTile* tile) { return tile->panelTimer() && tile->panelTimer()->activeSelf(); }
};

TEST_F(ShopCosmeticTest, EachEntryListsTheCatalogueInOrderWithTheDefaultsInUseAndLeavingClearsTheTiles)
{
    ShopCosmetic* shop = OpenShopFromMenu();
    ASSERT_NE(shop, nullptr);
    // The second round proves that coming back rebuilds the lists from scratch; the end of each
    // round leaves the shop and opens it again.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        EXPECT_EQ(Ids(shop->waterItems()), Names(Database().Waters()));
        EXPECT_EQ(Ids(shop->glassItems()), Names(Database().Glasses()));
        EXPECT_EQ(Ids(shop->pencilItems()), Names(Database().Pencils()));
        for (const Kind& kind : Kinds()) {
            SCOPED_TRACE(kind.type);
            const std::vector<std::string> names = kind.names();
            for (size_t i = 0; i < names.size(); ++i) {
                CosmeticItemTile* tile = kind.tile(*shop, i);
                ASSERT_NE(tile, nullptr);
                // With a fresh record the first entry of each kind is the default, owned and in
                // use, and the rest are still to be bought.
                EXPECT_EQ(tile->state(), i == 0 ? eState::Equipped : eState::Locked) << names[i];
                EXPECT_EQ(tile->textPrice()->text(), std::to_string(PriceOf(kind, i)));
                // Exactly one look shows.
                EXPECT_EQ(tile->panelEquipped()->activeSelf(), i == 0);
                EXPECT_EQ(tile->panelLocked()->activeSelf(), i != 0);
                EXPECT_FALSE(tile->panelUnlocked()->activeSelf());
                EXPECT_FALSE(TimerShown(tile));
            }
            // Counts the objects under the list itself, because a leftover tile would no longer
            // appear in the shop's own vectors.
            EXPECT_EQ(kind.tile(*shop, 0)->gameObject().transform().parent()->childCount(), int(names.size()))
                << "one tile per item, none left over from an earlier visit";
        }
        // Every tile shows a picture of its own item.
        EXPECT_NE(shop->waterItems()[1]->candyImage()->sprite().path().find("candy_blue"), std::string::npos);
        EXPECT_NE(shop->glassItems()[1]->glassImage()->sprite().path().find("frog_body_blue"), std::string::npos);
        EXPECT_EQ(shop->pencilItems()[1]->inkColor()->color(), Database().GetPencil("pencil_blue")->inkColor);
        EXPECT_TRUE(shop->glassItems()[0]->imageEquipped()->activeSelf());
        EXPECT_FALSE(shop->glassItems()[1]->imageEquipped()->activeSelf());

        // Taken while the tiles exist: after leaving, the vectors are empty and give no way to the
        // parent.
        eng::Transform* list = shop->waterItems()[0]->gameObject().transform().parent();
        Open("Menu");
        EXPECT_TRUE(shop->waterItems().empty());
        EXPECT_TRUE(shop->glassItems().empty());
        EXPECT_TRUE(shop->pencilItems().empty());
        // One more frame lets the destroyed tiles drop out of the hierarchy before the children
        // are counted.
        Frames(1);
        EXPECT_EQ(list->childCount(), 0) << "the tiles are destroyed with the visit";
        TapAndSettle(Find("Button Shop Cosmetic"));
    }
}

TEST_F(ShopCosmeticTest, WithExactlyThePriceYesBuysEquipsAndSavesLeavingNoCoins)
{
    ShopCosmetic* shop = OpenShopFromMenu();
    ASSERT_NE(shop, nullptr);
    // The sixth entry of each kind; a catalogue with fewer items would make at() throw.
    const size_t last = 5;
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.type);
        const int price = PriceOf(kind, last);
        // At a price of zero the balance would end at 0 even if nothing had been charged.
        ASSERT_GT(price, 0);
        // Changes the record in memory alone, so the stored values checked below have to come from
        // the purchase's own save.
        Record().coins = price;
        TapAndSettle(Find(kind.tab));
        CosmeticItemTile* tile = kind.tile(*shop, last);
        Tap(&tile->gameObject());

        Popup* dialog = Popup::Instance();
        ASSERT_TRUE(dialog->isShowing());
        EXPECT_EQ(dialog->title(), kind.title);
        EXPECT_EQ(dialog->message(), "Are you sure want to buy this?");
        EXPECT_EQ(Popup::caption(dialog->m_ButtonOK), "Yes");
        EXPECT_EQ(Popup::caption(dialog->m_ButtonCancel), "No");
        EXPECT_EQ(Record().coins, price) << "nothing is taken before the answer";
        EXPECT_EQ(tile->state(), eState::Locked);

        PressYes();
        EXPECT_FALSE(dialog->isShowing());
        EXPECT_EQ(Record().coins, 0);
        EXPECT_EQ(Record().*kind.used, kind.names()[last]);
        EXPECT_EQ(tile->state(), eState::Equipped);
        // The default was Equipped before the purchase; it stays owned and just stops being the
        // one in use.
        EXPECT_EQ(kind.tile(*shop, 0)->state(), eState::Unlocked) << "the mark of the skin in use moves";
        EXPECT_EQ(currentName(), "Shop Cosmetic");
        EXPECT_EQ(StoredCoins(), 0);
        EXPECT_EQ(StoredUsed(kind), kind.names()[last]);
    }
    // Bought for good: still owned long after any lent window could have ended.
    CosmeticClock::SetForTests(kNow + 10 * 86400);
    // The clock now stands 864000 seconds on, while the lent items in the other tests last 86400.
    for (const Kind& kind : Kinds()) EXPECT_TRUE(Database().HasItem(kind.type, kind.names()[last])) << kind.type;
}

TEST_F(ShopCosmeticTest, NoOnlyClosesTheQuestion)
{
    ShopCosmetic* shop = OpenShopFromMenu();
    ASSERT_NE(shop, nullptr);
    // Enough for the second candy: with too few coins the tap would open the coin shop and there
    // would be no question to answer.
    Record().coins = 500;
    const int coins = Record().coins;
    CosmeticWaterItem* tile = shop->waterItems()[1].Get();
    Tap(&tile->gameObject());
    ASSERT_TRUE(Popup::Instance()->isShowing());
    PressNo();
    EXPECT_FALSE(Popup::Instance()->isShowing());
    EXPECT_EQ(Record().coins, coins);
    EXPECT_EQ(tile->state(), eState::Locked);
    EXPECT_FALSE(Database().HasWater(tile->id()));
    EXPECT_EQ(Record().usedWater, Database().GetDefaultWaterName());
    EXPECT_EQ(currentName(), "Shop Cosmetic");
}

TEST_F(ShopCosmeticTest, APurseThatShrankBeforeYesBuysNothingAndOpensTheCoinShop)
{
    ShopCosmetic* shop = OpenShopFromMenu();
    ASSERT_NE(shop, nullptr);
    CosmeticWaterItem* tile = shop->waterItems()[1].Get();
    Record().coins = 500;
    Tap(&tile->gameObject());
    ASSERT_TRUE(Popup::Instance()->isShowing());
    // The tap already passed the price check with 500 coins, so this shows that the balance is
    // checked again when Yes is pressed.
    Record().coins = PriceOf(Kinds()[0], 1) - 1;
    PressYes();
    // Yes starts a screen switch here, which PressYes alone does not wait for.
    FramesUntilIdle();
    EXPECT_EQ(Record().coins, PriceOf(Kinds()[0], 1) - 1) << "never a negative balance";
    EXPECT_FALSE(Database().HasWater("candy_blue"));
    EXPECT_EQ(currentName(), "Shop Coin");
}

TEST_F(ShopCosmeticTest, OneCoinShortOpensTheCoinShopAndBackStillLeadsToTheFirstOpener)
{
    PlayerData::Load();
    const int price = Database().GetGlass("frog_blue")->GetPrice();
    Record().coins = price - 1;
    // Saved as well, so that a load during the game's start finds the same balance.
    Record().Save();
    ShopCosmetic* shop = OpenShopFromMenu();
    ASSERT_NE(shop, nullptr);
    TapAndSettle(Find("Tabs/Tab Frogs"));
    TapAndSettle(&shop->glassItems()[1]->gameObject());
    EXPECT_FALSE(Popup::Instance()->isShowing()) << "no question when the coins are short";
    ASSERT_EQ(currentName(), "Shop Coin");
    EXPECT_EQ(Record().coins, price - 1);

    Current<ShopCoin>()->OnButtonBack();
    FramesUntilIdle();
    ASSERT_EQ(currentName(), "Shop Cosmetic");
    // The coin shop notes each opener, but this shop keeps its first one when it is re-entered
    // from there. Otherwise the back buttons of the two shops would lead to each other and the
    // menu could not be reached.
    EXPECT_EQ(shop->lastState(), "Menu") << "the coin shop does not become the way back";
    EXPECT_EQ(shop->glassItems().size(), Database().Glasses().size()) << "rebuilt once, not twice";

    // The coin counter leads to the coin shop as well.
    TapAndSettle(Find("Button Coins"));
    ASSERT_EQ(currentName(), "Shop Coin");
    Current<ShopCoin>()->OnButtonBack();
    FramesUntilIdle();

    TapAndSettle(Find("Button Back"));
    EXPECT_EQ(currentName(), "Menu");
    // Leaving by back forgets the opener, so the next entry can note a new one; the trips to the
    // coin shop left it in place.
    EXPECT_TRUE(shop->lastState().empty());
}

TEST_F(ShopCosmeticTest, ALentItemCountsDownAndTurnsLockedWhenItsDayIsOver)
{
    PlayerData::Load();
    // Lent at kNow for one day, so the item runs out at kNow + 86400.
    Database().UnlockPencil("pencil_gold", 86400);
    // Won a second ago; the player put it on straight away.
    CosmeticClock::SetForTests(kNow + 1);
    // Put on through the record, without a tap, and saved so that the shop opens with the lent
    // pencil in use.
    Record().usedPencil = "pencil_gold";
    Record().Save();
    ShopCosmetic* shop = OpenShopFromMenu();
    ASSERT_NE(shop, nullptr);
    TapAndSettle(Find("Tabs/Tab Pencils"));
    CosmeticPencilItem* tile = shop->pencilItems()[4].Get();
    ASSERT_EQ(tile->id(), "pencil_gold");
    EXPECT_EQ(tile->state(), eState::Equipped);
    ASSERT_TRUE(TimerShown(tile));
    // 86399 seconds are left, one short of a day.
    EXPECT_EQ(TimerText(tile), "23:59:59");
    EXPECT_FALSE(TimerShown(shop->pencilItems()[1].Get())) << "only lent items count down";

    struct Step {
        std::int64_t secondsLeft;
        const char* shows;
    };
    // 3661 is one hour, one minute and one second. The change of format lies between 61, still
    // written as a clock, and 60, written as plain seconds.
    for (Step s : {Step{3661, "01:01:01"}, Step{61, "00:01:01"}, Step{60, "60s"}, Step{59, "59s"}, Step{1, "1s"}}) {
        // Places the clock secondsLeft before the end: for 61 that is kNow + 86339.
        CosmeticClock::SetForTests(kNow + 86400 - s.secondsLeft);
        Frames(1);
        EXPECT_EQ(TimerText(tile), s.shows) << s.secondsLeft;
        EXPECT_EQ(tile->state(), eState::Equipped);
    }

    // Exactly at the end, with zero seconds left, the item already counts as expired.
    CosmeticClock::SetForTests(kNow + 86400);
    Frames(1);
    EXPECT_FALSE(TimerShown(tile));
    EXPECT_EQ(tile->state(), eState::Locked);
    // No pencil is marked as in use at this moment: the lent one is locked, and the default is
    // merely owned.
    EXPECT_EQ(shop->pencilItems()[0]->state(), eState::Unlocked) << "the record still names the lent pencil until its check";
    Frames(5);
    EXPECT_EQ(tile->state(), eState::Locked) << "an ended countdown does not come back";
    EXPECT_FALSE(TimerShown(tile));

    // The next level start puts the default back, and the shop shows it so.
    Record().CheckTimeoutData();
    // Reading the store shows that the check also saved the record.
    EXPECT_EQ(StoredUsed(PlayerData::USED_PENCIL_PREF), Database().GetDefaultPencilName());
    // The tiles are built on entry, so the shop is left and opened again to show the new record.
    Open("Menu");
    TapAndSettle(Find("Button Shop Cosmetic"));
    EXPECT_EQ(shop->pencilItems()[0]->state(), eState::Equipped);
    EXPECT_EQ(shop->pencilItems()[4]->state(), eState::Locked);
}

TEST_F(ShopCosmeticTest, TappingALentItemEquipsItAndAFullDayLeftReadsAsNoHours)
{
    PlayerData::Load();
    // The clock stays pinned at kNow, so exactly 86400 seconds remain when the tile is read: one
    // whole day plus 00:00:00. One second less would read 23:59:59.
    Database().UnlockGlass("frog_gold", 86400);
    ShopCosmetic* shop = OpenShopFromMenu();
    ASSERT_NE(shop, nullptr);
    TapAndSettle(Find("Tabs/Tab Frogs"));
    CosmeticGlassItem* tile = shop->glassItems()[5].Get();
    Frames(1);
    EXPECT_EQ(TimerText(tile), "00:00:00") << "whole days are not shown";
    // A zero on the timer does not mean expired here; the tile still counts as owned.
    EXPECT_EQ(tile->state(), eState::Unlocked);

    const int coins = Record().coins;
    Tap(&tile->gameObject());
    EXPECT_FALSE(Popup::Instance()->isShowing()) << "a lent item is owned: no purchase";
    EXPECT_EQ(tile->state(), eState::Equipped);
    EXPECT_TRUE(tile->imageEquipped()->activeSelf());
    // Just one frog is in use at a time, so the default gives up both its state and its mark.
    EXPECT_EQ(shop->glassItems()[0]->state(), eState::Unlocked);
    EXPECT_FALSE(shop->glassItems()[0]->imageEquipped()->activeSelf());
    EXPECT_EQ(Record().coins, coins);
    EXPECT_EQ(StoredUsed(PlayerData::USED_GLASS_PREF), "frog_gold");
}

TEST_F(ShopCosmeticTest, TappingTheItemInUseKeepsItAndSavesTheRecordAgain)
{
    ShopCosmetic* shop = OpenShopFromMenu();
    ASSERT_NE(shop, nullptr);
    CosmeticWaterItem* tile = shop->waterItems()[0].Get();
    ASSERT_EQ(tile->state(), eState::Equipped);
    // Something else changed the store behind the record's back; the tap writes the record out.
    eng::Prefs::Shared().SetString(PlayerData::USED_WATER_PREF, "candy_green");
    // If the tap did nothing for an item already in use, candy_green would still be in the store
    // at the end.
    Tap(&tile->gameObject());
    EXPECT_EQ(tile->state(), eState::Equipped);
    EXPECT_FALSE(Popup::Instance()->isShowing());
    EXPECT_EQ(StoredUsed(PlayerData::USED_WATER_PREF), Database().GetDefaultWaterName());
}

TEST_F(ShopCosmeticTest, BackReturnsToWhicheverScreenOpenedTheShop)
{
    // Opened from the settings screen this time: back leads there, not to the menu.
    BootGame();
    Open("Setting");
    // Open asks the manager directly, so the shop has to learn its opener from the switch itself
    // and not from the button that was tapped.
    Open("Shop Cosmetic");
    ShopCosmetic* shop = Current<ShopCosmetic>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->lastState(), "Setting");
    TapAndSettle(Find("Button Back"));
    EXPECT_EQ(currentName(), "Setting");
}

} // namespace
} // namespace menustest
