/*
 * Checks that the currency panels print the player record less a pending amount, and that each
 * panel type keeps track of its enabled instances. Panels are built from the shipped templates
 * under a canvas. The tests then change the shared record or the pending amount and run one frame
 * before reading the text, because the refresh happens with the frame. The last test builds the
 * currency templates on their own.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "CurrencyTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/PanelCoins.h"
#include "ui/PanelHints.h"

namespace {

using currencytest::CurrencyTest;

class CurrencyPanelTest : public CurrencyTest {
protected:
    template <class Panel>
    Panel* MakePanel(const char* path, eng::Transform* parent)
    {
        // A failed load is recorded as a non-fatal failure and gives null, so a test that goes on
        // to use the panel asserts on the result first.
        eng::GameObject* go = eng::Templates::Instantiate(path, parent);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<Panel>() : nullptr;
    }
    static std::string Shown(PanelCurrency* panel) { return panel->valueText()->text(); }
};

TEST_F(CurrencyPanelTest, DropInTemplatesShowTheRecordAndPointAtTheirIcon)
{
    eng::ui::Canvas* screen = MakeCanvas();
    auto* coins = MakePanel<PanelCoins>("Prefabs/PanelCoins", &screen->transform());
    auto* hints = MakePanel<PanelHints>("Prefabs/PanelHints", &screen->transform());
    ASSERT_TRUE(coins && hints);
    RunFrames(1);
    EXPECT_EQ(Shown(coins), "100");
    EXPECT_EQ(Shown(hints), "5");
    ASSERT_NE(coins->image(), nullptr);
    EXPECT_EQ(coins->image()->gameObject().name(), "Icon");

    record().coins = 250;
    record().hints = 7;
    RunFrames(1);
    EXPECT_EQ(Shown(coins), "250");
    EXPECT_EQ(Shown(hints), "7");
}

TEST_F(CurrencyPanelTest, ShownAmountIsTheRecordMinusThePendingPart)
{
    eng::ui::Canvas* screen = MakeCanvas();
    auto* coins = MakePanel<PanelCoins>("Prefabs/PanelCoins", &screen->transform());
    ASSERT_NE(coins, nullptr);
    struct Case {
        int record;
        int pending;
        const char* shown;
    };
    // The last row needs more than 32 bits: 2147483647 - (-2147483648) = 4294967295. The smallest
    // int is written as -2147483647 - 1 because 2147483648 itself does not fit an int.
    const Case cases[] = {
        {200, 100, "100"},  // a reward still flying
        {100, -7, "107"},   // Catch Them All coins not stored yet
        {2147483647, -2147483647 - 1, "4294967295"}, // no 32-bit wrap
    };
    for (const Case& c : cases) {
        record().coins = c.record;
        coins->SetValueToBeAdded(c.pending);
        RunFrames(1);
        EXPECT_EQ(Shown(coins), c.shown) << c.record << " - " << c.pending;
    }
}

TEST_F(CurrencyPanelTest, FirstRefreshWritesEvenMinusOne)
{
    record().coins = 0;
    eng::ui::Canvas* screen = MakeCanvas();
    eng::GameObject* go = eng::Templates::Instantiate("Prefabs/PanelCoins", &screen->transform());
    ASSERT_NE(go, nullptr);
    auto* coins = go->GetComponent<PanelCoins>();
    // With 0 coins and 1 pending the amount is 0 - 1 = -1. The placeholder differs from that, so
    // the check passes only if the first refresh really writes, even for a value that could be
    // taken for "nothing shown yet".
    coins->valueText()->SetText("placeholder");
    coins->SetValueToBeAdded(1);
    RunFrames(1);
    EXPECT_EQ(Shown(coins), "-1");
}

TEST_F(CurrencyPanelTest, InstanceIsTheMostRecentlyEnabledPanelStillEnabled)
{
    eng::ui::Canvas* screen = MakeCanvas();
    EXPECT_EQ(PanelCoins::Instance(), nullptr);
    auto* menu = MakePanel<PanelCoins>("Prefabs/PanelCoins", &screen->transform());
    auto* shop = MakePanel<PanelCoins>("Prefabs/PanelCoins", &screen->transform());
    EXPECT_EQ(PanelCoins::Instance(), shop);
    EXPECT_EQ(PanelHints::Instance(), nullptr) << "the two currencies keep separate lists";

    shop->gameObject().SetActive(false);
    EXPECT_EQ(PanelCoins::Instance(), menu);
    // With both panels off, shop is enabled before menu. That reverses the order of creation, so
    // the result shows that enabling decides.
    menu->gameObject().SetActive(false);
    shop->gameObject().SetActive(true);
    menu->gameObject().SetActive(true);
    EXPECT_EQ(PanelCoins::Instance(), menu);

    eng::Destroy(&menu->gameObject());
    RunFrames(1);
    EXPECT_EQ(PanelCoins::Instance(), shop);
    // Switching off the canvas object disables shop through its parent, which must also take it
    // off the list.
    screen->gameObject().SetActive(false);
    EXPECT_EQ(PanelCoins::Instance(), nullptr);
}

} // namespace

namespace {

TEST_F(CurrencyTest, EveryCurrencyTemplateBuilds)
{
    EXPECT_THAT(eng::Templates::ValidateAll("Prefabs/Currency"), testing::IsEmpty());
    for (const char* path : {"Prefabs/PanelCoins", "Prefabs/PanelHints", "Prefabs/CurrencyEffector", "Prefabs/FlyingCoin",
                             "Prefabs/FlyingCoinMgr"})
        EXPECT_NO_THROW(eng::Templates::InstantiateOrThrow(path)) << path;
}

} // namespace
