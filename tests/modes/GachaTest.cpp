/*
 * Checks a prize wheel in two ways: the fixed path from an angle to a prize index to hints and
 * coins, and whole turns run on simulated time against the player's record. A popup is shown,
 * driven by button presses or direct calls, and Seconds lets the turn and its delays pass. The
 * tests do not assume where the wheel stops; they read its rotation afterwards and work out from
 * it the payment to expect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PrizeMachineFixture.h"
#include "modes/Gacha.h"
#include "platform/ui/RectTransform.h"

namespace modestest {
namespace {

class GachaTest : public PrizeMachineTest {
protected:
    void SetUp() override
    {
        PrizeMachineTest::SetUp();
        wheel = Make<Gacha>("States/Gacha");
        ASSERT_NE(wheel, nullptr);
        wheel->OnShowAsPopup({});
    }
    // The prize of the segment under the pointer, read from where the wheel stands.
    int PrizeUnderThePointer() const
    {
        const float turned = -wheel->m_Wheel->transform().localRotation();
        // The inner fmod leaves a value between -360 and 360; adding 360 and taking fmod again
        // makes it non-negative, so a rotation of 90 gives -90 and then 270. The last % 360 is for
        // the rounding: 359.7 rounds to 360, which has to count as 0.
        const int theta = int(std::lround(std::fmod(std::fmod(turned, 360.0f) + 360.0f, 360.0f))) % 360;
        return Gacha::PrizeIndexAt(theta);
    }
    Gacha* wheel = nullptr;
};

TEST(GachaPrizeTest, EachSegmentHasItsPrizeAndThePointerReadsTheRightOne)
{
    struct Case {
        int theta, hints, coins;
    };
    // 51 and 52 lie on either side of the border between the first two prizes; 0 and 359 are the
    // two ends of the circle.
    const Case cases[] = {{0, 0, 25}, {51, 0, 25}, {52, 0, 100}, {110, 0, 250}, {160, 3, 0}, {210, 0, 50}, {300, 0, 150}, {359, 1, 0}};
    for (const Case& c : cases) {
        int hints = -1, coins = -1;
        Gacha::GetRewardValue(Gacha::PrizeIndexAt(c.theta), hints, coins);
        EXPECT_EQ(hints, c.hints) << c.theta;
        EXPECT_EQ(coins, c.coins) << c.theta;
    }
    // Starting from 5 shows that the call writes the zeros itself and does not just leave its
    // outputs alone.
    int hints = 5, coins = 5;
    Gacha::GetRewardValue(7, hints, coins);
    EXPECT_EQ(hints + coins, 0) << "any other index gives nothing";
}

TEST_F(GachaTest, ThePrizeLabelsSitOnTheSegmentsThatPayThem)
{
    for (int index = 0; index < Gacha::SEGMENTS; ++index) {
        eng::Transform* label = wheel->m_Wheel->transform().Find("Prize " + std::to_string(index));
        ASSERT_NE(label, nullptr) << index;
        const eng::Vec2 p = label->gameObject().GetComponent<eng::ui::RectTransform>()->anchoredPosition();
        // Counter-clockwise from the top: where the label comes under the pointer.
        float phi = std::atan2(-p.x, p.y) * 180.0f / 3.14159265f;
        // atan2 answers from -180 to 180, so the right half comes out negative: a label straight
        // to the right gives -90 and becomes 270.
        if (phi < 0.0f) phi += 360.0f;
        EXPECT_EQ(Gacha::PrizeIndexAt(int(phi)), index);
    }
}

TEST_F(GachaTest, ASpinPaysThePrizeUnderThePointerThenOffersDoubleUpAndSkip)
{
    const int coinsBefore = record().coins, hintsBefore = record().hints;
    EXPECT_TRUE(Shown(wheel->m_ButtonSpin));
    EXPECT_FALSE(Shown(wheel->m_ButtonDoubleUp));
    EXPECT_FLOAT_EQ(wheel->m_Wheel->transform().localRotation(), -wheel->m_StartRotation);
    wheel->m_ButtonSpin->Press();
    Seconds(1.0f);
    EXPECT_TRUE(wheel->m_Shield->activeSelf()) << "no taps while it turns";
    EXPECT_EQ(record().coins, coinsBefore) << "paid when it stops";
    Seconds(7.0f);
    EXPECT_FALSE(wheel->m_Shield->activeSelf());
    int hints = 0, coins = 0;
    Gacha::GetRewardValue(PrizeUnderThePointer(), hints, coins);
    EXPECT_EQ(record().coins, coinsBefore + coins);
    EXPECT_EQ(record().hints, hintsBefore + hints);
    // A prize worth nothing would let the comparisons above pass without a payment.
    EXPECT_GT(hints + coins, 0);
    EXPECT_EQ(ReloadRecord().coins, coinsBefore + coins) << "the prize is saved at once";
    EXPECT_EQ(record().hints, hintsBefore + hints);
    Seconds(2.7f);
    EXPECT_TRUE(Shown(wheel->m_ButtonDoubleUp));
    EXPECT_FALSE(Shown(wheel->m_ButtonSpinAgain));
    EXPECT_TRUE(Shown(wheel->m_ButtonSkip));

    // Double up: the same prize again, once; then only spin-again and skip.
    wheel->m_ButtonDoubleUp->Press();
    WatchVideo();
    EXPECT_EQ(ReloadRecord().coins, coinsBefore + 2 * coins) << "saved at once";
    EXPECT_EQ(record().hints, hintsBefore + 2 * hints);
    EXPECT_FALSE(wheel->m_ButtonDoubleUp->gameObject().activeSelf());
    EXPECT_TRUE(Shown(wheel->m_ButtonSpinAgain));
    // The button is hidden by now, so the handler is called directly: the limit must not rest on
    // the button alone.
    wheel->OnButtonDoubleUp();
    WatchVideo();
    wheel->DoubleLastReward(); // a second video paid out late
    EXPECT_EQ(record().coins, coinsBefore + 2 * coins) << "once per try";
    EXPECT_EQ(record().hints, hintsBefore + 2 * hints);

    // Spin again: a new start angle and the double-up offer back, but no turn by itself.
    wheel->m_ButtonSpinAgain->Press();
    WatchVideo();
    EXPECT_TRUE(Shown(wheel->m_ButtonSpin));
    EXPECT_TRUE(wheel->m_IsDoubleUp);
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_FLOAT_EQ(wheel->m_Wheel->transform().localRotation(), -wheel->m_StartRotation);
}

TEST_F(GachaTest, ASecondSpinWhileTheWheelTurnsPaysNothingMore)
{
    const int coinsBefore = record().coins, hintsBefore = record().hints;
    wheel->Spin();
    Seconds(1.0f);
    wheel->Spin();
    // Thirteen seconds after the first call a turn begun by the second would be over as well, so a
    // second payment would show here.
    Seconds(12.0f);
    int hints = 0, coins = 0;
    Gacha::GetRewardValue(PrizeUnderThePointer(), hints, coins);
    EXPECT_EQ(record().coins, coinsBefore + coins);
    EXPECT_EQ(record().hints, hintsBefore + hints);
    EXPECT_FALSE(wheel->isSpinning());
}

TEST_F(GachaTest, ClosingTheWheelBeforeItStopsGrantsNothing)
{
    const int coinsBefore = record().coins, hintsBefore = record().hints;
    wheel->Spin();
    Seconds(2.0f);
    wheel->gameObject().SetActive(false);
    // Ten seconds in all is longer than a turn takes, so a payment still under way would have
    // arrived.
    Seconds(8.0f);
    EXPECT_EQ(record().coins, coinsBefore);
    EXPECT_EQ(record().hints, hintsBefore);
    // Shown again, it is ready for a new try.
    wheel->gameObject().SetActive(true);
    wheel->OnShowAsPopup({});
    EXPECT_FALSE(wheel->m_Shield->activeSelf());
    EXPECT_TRUE(Shown(wheel->m_ButtonSpin));
}

} // namespace
} // namespace modestest
