/*
 * Checks that ButtonClick plays a sound for each tap and dips the button's scale, without letting
 * dips pile up. The fixture builds a canvas with one button and a Sounds component holding the
 * click clip, and the tests press the button, step frames and track the smallest scale seen. Sound
 * is checked only where audio could be started, so the scale checks still run on a machine without
 * it.
 */
#include <algorithm>

#include "CurrencyTestSupport.h"
#include "frame/Sounds.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/ButtonClick.h"

namespace {

class ButtonClickTest : public currencytest::CurrencyTest {
protected:
    void SetUp() override
    {
        CurrencyTest::SetUp();
        audio = eng::Audio::Init(true);
        auto* sounds = eng::GameObject::Create("Sounds")->AddComponent<Sounds>();
        sounds->BtnClicked = SoundClip::Load("Audio/button_click");
        eng::ui::Canvas* screen = MakeCanvas();
        eng::GameObject* go = eng::GameObject::Create("Play", &screen->transform());
        go->AddComponent<eng::ui::RectTransform>();
        go->AddComponent<eng::ui::Image>();
        button = go->AddComponent<eng::ui::Button>();
        go->AddComponent<ButtonClick>();
        RunFrames(1);
    }
    void TearDown() override
    {
        CurrencyTest::TearDown();
        eng::Audio::Shutdown();
    }
    bool audio = false;
    eng::ui::Button* button = nullptr;
};

TEST_F(ButtonClickTest, TwoQuickTapsSoundTwiceButDipOnce)
{
    eng::Transform& t = button->transform();
    EXPECT_FLOAT_EQ(button->pressScale(), 1.0f) << "the dip replaces the toolkit's press shrink";

    button->Press();
    // The low point falls between the checks, so the minimum is carried across both loops, before
    // and after the second tap.
    float smallest = 1.0f;
    for (int i = 0; i < 3; ++i) {
        RunFrames(1);
        smallest = std::min(smallest, t.localScale().x);
    }
    ASSERT_LT(t.localScale().x, 1.0f) << "the first tap dips the button";
    button->Press(); // 0.05 s later, while it is still moving
    if (audio) {
        EXPECT_EQ(eng::Audio::PlayingVoices(eng::AudioChannel::UI), 2) << "every tap clicks";
    }

    // With the 3 frames above this makes 13, about 0.22 s at 60 frames a second. A dip restarted
    // by the second tap would still be running here.
    for (int i = 0; i < 10; ++i) {
        RunFrames(1);
        smallest = std::min(smallest, t.localScale().x);
    }
    // 0.22 s after the first tap: one dip to 85 % and back, nothing still moving.
    EXPECT_NEAR(smallest, 0.85f, 0.01f);
    EXPECT_FALSE(eng::Tweens::IsTweening(&t)) << "the second tap started no dip of its own";
    EXPECT_NEAR(t.localScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(t.localScale().y, 1.0f, 1e-5f);

    // Once still, a tap dips again, from the scale it has (a button laid out at half size).
    t.SetLocalScale({0.5f, 0.5f});
    button->Press();
    smallest = 1.0f;
    for (int i = 0; i < 14; ++i) {
        RunFrames(1);
        smallest = std::min(smallest, t.localScale().x);
    }
    // The dip is relative to the resting scale: 0.5 x 0.85 = 0.425, then back to 0.5 and not to 1.
    EXPECT_NEAR(smallest, 0.5f * 0.85f, 0.005f);
    EXPECT_NEAR(t.localScale().x, 0.5f, 1e-5f);
}

TEST_F(ButtonClickTest, DisabledButtonNeitherClicksNorDips)
{
    button->SetInteractable(false);
    button->Press();
    RunFrames(3);
    EXPECT_EQ(button->transform().localScale(), eng::Vec2(1, 1));
    if (audio) {
        EXPECT_EQ(eng::Audio::PlayingVoices(eng::AudioChannel::UI), 0);
    }
}

} // namespace
