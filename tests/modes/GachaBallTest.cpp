/*
 * Plays the prize machine through its popup and checks what is shown and paid at each stage. The
 * fixture builds the machine and opens it; the tests then press its buttons or call its draw
 * directly, and let time run to chosen points of the animation. The capsules' parent, the shield
 * and the coin record together tell how far a draw has come. Coins are paid only when the capsule
 * opens, so a draw that is restarted or closed before then must leave the record as it was.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PrizeMachineFixture.h"
#include "modes/GachaBall.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/PanelCoins.h"

namespace modestest {
namespace {

class GachaBallTest : public PrizeMachineTest {
protected:
    void SetUp() override
    {
        PrizeMachineTest::SetUp();
        machine = Make<GachaBall>("States/GachaBall");
        ASSERT_NE(machine, nullptr);
        // Read before the popup opens, because opening moves the box away to drop it in from
        // above.
        rest = machine->m_GachaBox->anchoredPosition();
        machine->OnShowAsPopup({});
    }
    // Parents are compared by address, so a single capsule elsewhere gives false.
    bool CapsulesIn(const eng::ui::RectTransform* parent) const
    {
        for (const auto& ball : machine->m_GachaBalls)
            if (ball->transform().parent() != &parent->transform()) return false;
        return true;
    }
    GachaBall* machine = nullptr;
    eng::Vec2 rest{};
};

TEST(GachaBallPrizeTest, EveryDrawIsOneOfTheSevenCoinPrizes)
{
    eng::Random::InitState(7);
    std::multiset<int> drawn;
    for (int i = 0; i < 700; ++i) drawn.insert(GachaBall::GetRewardValue());
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()), (std::set<int>{1, 3, 25, 50, 100, 150, 250}));
    // Equal chances would give 700 / 7 = 100 draws per prize; the bound of 60 leaves room for
    // random spread but catches a prize that has become rare.
    for (int prize : {1, 3, 25, 50, 100, 150, 250}) EXPECT_GT(drawn.count(prize), 60u) << prize;
}

TEST_F(GachaBallTest, ADrawShakesTheBoxRollsOutACapsuleAndPaysItsCoins)
{
    // The box drops in from above and the get button follows.
    EXPECT_FLOAT_EQ(machine->m_GachaBox->transform().localScale().x, 0.0f);
    Seconds(0.7f);
    EXPECT_NEAR(machine->m_GachaBox->anchoredPosition().y, rest.y, 0.5f);
    EXPECT_FLOAT_EQ(machine->m_GachaBox->transform().localScale().x, 1.0f);
    EXPECT_TRUE(Shown(machine->m_ButtonGet));
    EXPECT_TRUE(CapsulesIn(machine->m_GachaBox.Get()));

    const int before = record().coins;
    machine->m_ButtonGet->Press();
    Frame();
    EXPECT_TRUE(machine->m_Shield->activeSelf());
    EXPECT_TRUE(CapsulesIn(machine->m_BallParent.Get())) << "the capsules stay put while the box shakes";
    Seconds(1.2f);
    EXPECT_TRUE(machine->m_RewardedGachaBallImage->gameObject().activeSelf()) << "the prize capsule rolls out";
    EXPECT_EQ(record().coins, before) << "drawn only when it opens";
    Seconds(1.5f);
    EXPECT_FALSE(machine->m_RewardedGachaBallImage->gameObject().activeSelf());
    EXPECT_FALSE(machine->m_Shield->activeSelf());
    // Read only now, since the prize is not drawn until the capsule opens.
    const int prize = machine->m_Coins;
    EXPECT_EQ(record().coins, before + prize);
    EXPECT_TRUE(Shown(machine->m_TextReward)) << "the payout says what was won";
    EXPECT_EQ(machine->m_TextReward->text(), "+" + std::to_string(prize) + " coins");
    ASSERT_NE(PanelCoins::Instance(), nullptr);
    EXPECT_TRUE(PanelCoins::Instance()->transform().IsChildOf(&machine->transform())) << "the coins fly to a counter on the machine";
    EXPECT_EQ(ReloadRecord().coins, before + prize) << "the prize is saved at once";
    EXPECT_NEAR(machine->m_GachaBox->transform().localRotation(), 0.0f, 1e-3f) << "upright again";
    // The buttons are checked about 1.2 + 1.5 + 2.8 = 5.5 seconds after the press.
    Seconds(2.8f);
    EXPECT_TRUE(Shown(machine->m_ButtonDoubleUp));
    EXPECT_TRUE(Shown(machine->m_ButtonSkip));
    EXPECT_FALSE(machine->isDrawing());

    machine->m_ButtonDoubleUp->Press();
    WatchVideo();
    // With 10 coins before and a prize of 25, the draw gives 35 and the doubling 60, while the
    // text goes from +25 to +50.
    EXPECT_EQ(record().coins, before + 2 * prize) << "the same prize once more";
    EXPECT_EQ(machine->m_TextReward->text(), "+" + std::to_string(2 * prize) + " coins");
    EXPECT_EQ(ReloadRecord().coins, before + 2 * prize) << "the same prize once more, saved";
    // The direct call goes past the button, so the machine itself has to refuse a second payment.
    machine->DoubleLastReward(); // a second video paid out late
    EXPECT_EQ(record().coins, before + 2 * prize) << "once per try";
    EXPECT_FALSE(machine->m_ButtonDoubleUp->gameObject().activeSelf());
    EXPECT_TRUE(Shown(machine->m_ButtonRollAgain));

    // Roll again: the box drops in anew with its capsules and the double-up offer is back.
    machine->m_ButtonRollAgain->Press();
    WatchVideo();
    Seconds(0.7f);
    EXPECT_TRUE(machine->m_IsDoubleUp);
    EXPECT_FALSE(Shown(machine->m_TextReward));
    EXPECT_TRUE(Shown(machine->m_ButtonGet));
    EXPECT_FALSE(Shown(machine->m_ButtonSkip));
    EXPECT_TRUE(CapsulesIn(machine->m_GachaBox.Get()));
    EXPECT_NEAR(machine->m_GachaBox->anchoredPosition().y, rest.y, 0.5f);
}

TEST_F(GachaBallTest, GetDuringADrawStartsItAgainAndPaysOnce)
{
    Seconds(0.7f);
    const int before = record().coins;
    machine->GetGacha();
    Seconds(0.5f);
    machine->GetGacha();
    // Longer than a whole draw, so a payout left over from the first one would show up in the
    // record too.
    Seconds(6.0f);
    EXPECT_EQ(record().coins, before + machine->m_Coins);
    EXPECT_TRUE(Shown(machine->m_ButtonDoubleUp));
}

TEST_F(GachaBallTest, ClosingTheMachineBeforeTheCapsuleOpensGrantsNothing)
{
    Seconds(0.7f);
    const int before = record().coins;
    machine->GetGacha();
    // Still before the payout, as the coins are unchanged even 1.2 seconds into a draw.
    Seconds(1.0f);
    machine->gameObject().SetActive(false);
    Seconds(6.0f);
    EXPECT_EQ(record().coins, before);
    machine->gameObject().SetActive(true);
    machine->OnShowAsPopup({});
    // The interrupted draw never got to lower the shield, so opening the popup again has to do it.
    EXPECT_FALSE(machine->m_Shield->activeSelf());
    Seconds(0.7f);
    EXPECT_TRUE(Shown(machine->m_ButtonGet));
}

} // namespace
} // namespace modestest
