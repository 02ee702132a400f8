/*
 * Checks the reward effect, in which icons fly from a spot to a currency panel while the number
 * there climbs to the new total. A grant first raises the saved record and then spawns the effect,
 * which gives the panel a pending amount; the panel shows the record less what is pending, and
 * landing icons use that amount up. The tests step frames and watch the icons and labels under the
 * effector, the pending value and the panel text. They also cover pausing, overlapping bursts, and
 * a missing target, template or panel, where no pending amount may be left behind.
 */
#include <cmath>
#include <string>
#include <vector>

#include "CurrencyTestSupport.h"
#include "frame/Sounds.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/CurrencyEffector.h"
#include "ui/PanelCoins.h"
#include "ui/PanelHints.h"

namespace {

using currencytest::CurrencyTest;

TEST(CurrencyEffectorCount, IconsPerAmount)
{
    struct Case {
        int amount;
        int icons;
    };
    // Each pair sits on both sides of a step. Up to 10 there is one icon per unit; at 11 the count
    // falls to 5 and then grows with the amount, up to 25.
    const Case cases[] = {{-3, 0},   {0, 0},     {1, 1},     {10, 10},   {11, 5},     {100, 5},    {101, 9},
                          {900, 9},  {901, 15},  {5000, 15}, {5001, 20}, {11000, 20}, {11001, 25}, {1000000, 25}};
    for (const Case& c : cases) EXPECT_EQ(CurrencyEffector::GetSpawnCount(c.amount), c.icons) << c.amount;
}

class CurrencyEffectTest : public CurrencyTest {
protected:
    void SetUp() override
    {
        CurrencyTest::SetUp();
        screen = MakeCanvas();
        eng::GameObject* go = eng::Templates::Instantiate("Prefabs/PanelCoins", &screen->transform());
        ASSERT_NE(go, nullptr);
        coins = go->GetComponent<PanelCoins>();
        eng::GameObject* fx = eng::Templates::Instantiate("Prefabs/CurrencyEffector");
        ASSERT_NE(fx, nullptr);
        effector = fx->GetComponent<CurrencyEffector>();
        RunFrames(1);
    }

    // The flying icons and labels under the effector, by name.
    int Children(const std::string& name) const
    {
        int n = 0;
        // A destroyed icon can still be listed among the children for a while, so those are left
        // out of the count.
        for (eng::Transform* child : effector->transform().children())
            if (child->gameObject().name() == name && !child->gameObject().isDestroyed()) ++n;
        return n;
    }
    // Grants a reward the way every screen does: record first, then the effect.
    void GrantCoins(int amount, eng::Vec2 where, PanelCurrency* target)
    {
        // With the record raised first, the pending amount hides the gain until icons land: 100 +
        // 100 in the record less 100 pending still reads 100.
        record().coins += amount;
        effector->SpawnCoins(amount, where, target);
    }
    // Every distinct number the panel shows until nothing is in flight (or `limit` frames).
    std::vector<std::string> WatchPanel(int limit = 200)
    {
        std::vector<std::string> seen{coins->valueText()->text()};
        // One frame more than the flight: the panel shows the last landing on its next refresh.
        bool flying = true;
        // The limit ends the loop if an icon never lands or the pending amount never reaches 0.
        for (int i = 0; i < limit && flying; ++i) {
            flying = Children("CoinIcon") > 0 || coins->valueToBeAdded() != 0;
            RunFrames(1);
            if (seen.back() != coins->valueText()->text()) seen.push_back(coins->valueText()->text());
        }
        return seen;
    }

    eng::ui::Canvas* screen = nullptr;
    PanelCoins* coins = nullptr;
    CurrencyEffector* effector = nullptr;
};

TEST_F(CurrencyEffectTest, HundredCoinsClimbTwentyAtATimeAndEndOnTheNewTotal)
{
    GrantCoins(100, {300, 1500}, PanelCoins::Instance());
    EXPECT_EQ(Children("CoinIcon"), 5);
    EXPECT_EQ(coins->valueToBeAdded(), 100);

    // 100 coins fly as 5 icons, so each landing is worth 20. A skipped or doubled step would
    // change this list.
    const std::vector<std::string> expected{"100", "120", "140", "160", "180", "200"};
    EXPECT_EQ(WatchPanel(), expected);
    EXPECT_EQ(coins->valueToBeAdded(), 0);
    RunFrames(1);
    EXPECT_EQ(Children("CoinIcon"), 0) << "landed icons are destroyed";
}

TEST_F(CurrencyEffectTest, IconsStartAtTheSpotAndLandOnThePanelIcon)
{
    const eng::Vec2 spot{300, 1500};
    GrantCoins(3, spot, coins);
    std::vector<eng::ui::RectTransform*> icons;
    for (eng::Transform* child : effector->transform().children())
        if (child->gameObject().name() == "CoinIcon") icons.push_back(child->gameObject().GetComponent<eng::ui::RectTransform>());
    ASSERT_EQ(icons.size(), 3u);
    for (auto* icon : icons) {
        EXPECT_NEAR(icon->screenPosition().x, spot.x, 0.5f);
        EXPECT_NEAR(icon->screenPosition().y, spot.y, 0.5f);
    }
    // Follow the slowest icon until it is gone: its last place seen is close to the panel's icon.
    const eng::Vec2 panelIcon = coins->image()->rectTransform()->screenPosition();
    // This reference turns null when the icon is destroyed, which ends the loop below. A plain
    // pointer would be left dangling.
    eng::Ref<eng::ui::RectTransform> slowest = icons[2];
    eng::Vec2 last = slowest->screenPosition();
    for (int i = 0; i < 120 && slowest; ++i) {
        last = slowest->screenPosition();
        RunFrames(1);
    }
    EXPECT_FALSE(slowest) << "the icon is destroyed when it lands";
    // The position was read before the icon's final frame, so it may fall short of the target by
    // up to 15 % of the whole path.
    EXPECT_LT((last - panelIcon).Length(), 0.15f * (spot - panelIcon).Length());
}

TEST_F(CurrencyEffectTest, PausedGameHoldsTheIconsAndThePendingAmount)
{
    GrantCoins(10, {600, 1000}, coins);
    // Frames keep running but game time stands still. The record already holds 110, so a panel
    // still reading 100 shows that the 10 are held back.
    eng::Time::timeScale = 0.0f;
    RunSeconds(3.0f);
    EXPECT_EQ(Children("CoinIcon"), 10);
    EXPECT_EQ(coins->valueText()->text(), "100");
    eng::Time::timeScale = 1.0f;
    RunSeconds(2.0f);
    EXPECT_EQ(Children("CoinIcon"), 0);
    EXPECT_EQ(coins->valueText()->text(), "110");
}

TEST_F(CurrencyEffectTest, EachBurstChimesOnceWhenItsFirstIconLands)
{
    Sounds* sounds = eng::GameObject::Create("Sounds")->AddComponent<Sounds>();
    sounds->Sfx_Coin = SoundClip::Load("Audio/coin");
    int chimes = 0;
    // The hook is static and captures a local by reference, so it has to be cleared before this
    // test returns.
    Sounds::OnPlayed = [&chimes](const std::string& path) { chimes += path == "Audio/coin"; };
    GrantCoins(10, {600, 1000}, coins);
    // Six frames, about 0.1 s, are too short for the first icon to arrive.
    RunFrames(6);
    EXPECT_EQ(chimes, 0) << "nothing has reached the counter yet";
    RunSeconds(2.0f);
    EXPECT_EQ(chimes, 1);
    GrantCoins(10, {600, 1000}, coins);
    RunSeconds(2.0f);
    EXPECT_EQ(chimes, 2);
    Sounds::OnPlayed = nullptr;
}

TEST_F(CurrencyEffectTest, NoTargetOrNothingToGiveFliesNoIcons)
{
    GrantCoins(50, {600, 1000}, nullptr);
    GrantCoins(0, {600, 1000}, coins);
    // The record changes whatever the effect does: 100 + 50 + 0 - 5 = 145, which the panel must
    // show at once with no icons in flight.
    GrantCoins(-5, {600, 1000}, coins);
    EXPECT_EQ(Children("CoinIcon"), 0);
    EXPECT_EQ(coins->valueToBeAdded(), 0) << "a negative amount must not leave a pending value nobody clears";
    RunFrames(1);
    EXPECT_EQ(coins->valueText()->text(), "145");
    EXPECT_EQ(Children("CoinLabel"), 2) << "the labels of 50 and 0 still pop up; the negative one does not";
}

TEST_F(CurrencyEffectTest, MissingIconTemplateLeavesNothingPending)
{
    record().coins += 40;
    effector->SpawnCurrency(eng::TemplateRef{"Prefabs/Currency/NoSuchIcon"}, eng::TemplateRef{"Prefabs/Currency/CoinLabel"}, 40,
                            {600, 1000}, coins, eng::Color::Black());
    // With no icons there are no landings to use the amount up. Had the 40 been left pending, the
    // panel would stay at 100 instead of 140.
    EXPECT_EQ(coins->valueToBeAdded(), 0);
    RunFrames(1);
    EXPECT_EQ(coins->valueText()->text(), "140");
}

TEST_F(CurrencyEffectTest, PanelGoneMidFlightLetsTheIconsFinishQuietly)
{
    GrantCoins(100, {600, 1000}, coins);
    RunSeconds(0.2f);
    // The icons are still on their way when their target goes, so each landing has to cope with a
    // panel that no longer exists.
    eng::Destroy(&coins->gameObject());
    RunSeconds(2.0f);
    EXPECT_EQ(Children("CoinIcon"), 0);
    EXPECT_EQ(PanelCoins::Instance(), nullptr);
}

TEST_F(CurrencyEffectTest, SecondBurstTakesOverThePanel)
{
    GrantCoins(100, {600, 1000}, coins);
    RunSeconds(0.1f);
    GrantCoins(5, {600, 1000}, coins);
    // The 5 replaces the 100 and is not added to it, although icons of the first burst are still
    // flying. Their landings must not push the pending amount below 0, or the panel would end
    // above 205.
    EXPECT_EQ(coins->valueToBeAdded(), 5) << "the last writer wins";
    RunSeconds(2.0f);
    EXPECT_EQ(coins->valueToBeAdded(), 0);
    EXPECT_EQ(coins->valueText()->text(), "205");
}

TEST_F(CurrencyEffectTest, LabelShowsPlusAmountInItsColourThenFadesAway)
{
    const eng::Color pink = eng::Color::FromHex(0xFF679F);
    record().hints += 3;
    effector->SpawnHints(3, {400, 900}, PanelHints::Instance(), pink);
    // No colour is passed here, so this label shows the default, black. The record is left alone
    // because only the labels are checked.
    effector->SpawnCoins(7, {400, 900}, coins);
    ASSERT_EQ(Children("HintLabel"), 1);
    eng::GameObject* label = nullptr;
    eng::GameObject* coinLabel = nullptr;
    for (eng::Transform* child : effector->transform().children()) {
        if (child->gameObject().name() == "HintLabel") label = &child->gameObject();
        if (child->gameObject().name() == "CoinLabel") coinLabel = &child->gameObject();
    }
    ASSERT_TRUE(label && coinLabel);
    auto* text = label->GetComponentInChildren<eng::ui::Text>();
    EXPECT_EQ(text->text(), "+3");
    EXPECT_EQ(text->color(), pink);
    EXPECT_EQ(coinLabel->GetComponentInChildren<eng::ui::Text>()->color(), eng::Color::Black());
    // The label starts at scale 0 and has grown to full size by 0.5 s. At 2.1 s in all, after the
    // wait and the fade, it is gone.
    EXPECT_EQ(label->transform().localScale(), eng::Vec2(0, 0));

    RunSeconds(0.5f);
    EXPECT_NEAR(label->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(label->GetComponent<eng::ui::CanvasGroup>()->alpha(), 1.0f) << "it waits a second before fading";
    RunSeconds(1.6f);
    EXPECT_EQ(Children("HintLabel"), 0);
    EXPECT_EQ(Children("CoinLabel"), 0);
}

TEST_F(CurrencyEffectTest, MadeOnDemandItBringsItsOwnCanvasAndTemplates)
{
    eng::Destroy(&effector->gameObject());
    // The destroyed effector needs a frame to go away, so that Instance() has to build a new one.
    RunFrames(1);
    CurrencyEffector* made = CurrencyEffector::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->gameObject().GetComponent<eng::ui::Canvas>(), nullptr);
    record().coins += 20;
    // The new effector was given no templates by the test, so reaching 120 shows that it found
    // icons to fly by itself.
    made->SpawnCoins(20, {100, 100}, coins);
    RunSeconds(2.0f);
    EXPECT_EQ(coins->valueText()->text(), "120");
    EXPECT_FLOAT_EQ(made->scaleFactor(), 1.0f);
}

} // namespace
