#pragma once

#include <any>
#include <cstdint>

#include "frame/GState.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace eng::ui {
class Button;
} // namespace eng::ui

// The prize wheel: a pop-up on which the player spins a wheel of seven equal segments and wins
// coins or hints. After a spin a video doubles the prize once, another spins again, or the
// player leaves.
class Gacha : public GState {
    INKFROG_COMPONENT(Gacha, GState)
public:
    static constexpr int SEGMENTS = 7;
    static constexpr float SEGMENT_DEGREES = 51.42857f; // 360 / 7
    static constexpr float SHIELD_WAIT = 0.3f;
    static constexpr float BUTTON_POP = 0.2f;
    static constexpr float MIN_SPIN_SECONDS = 5.0f;
    static constexpr float MAX_SPIN_SECONDS = 7.0f;

    static void Reflect(eng::TypeBuilder<Gacha>& t);

    void OnShowAsPopup(const std::any& data) override;
    void OnDestroy() override;

    // A new try: a random start angle, the spin button ready, the offers hidden.
    void Initialize();
    void OnButtonSkin(); // the spin button
    void Spin();
    void OnButtonDoubleUp();
    void OnButtonSpinAgain();
    void OnButtonSkip();
    void DoubleLastReward();
    void ReceiveReward();

    // The prize of segment `index` (0..6): hints or coins, the other 0; nothing for any other index.
    static void GetRewardValue(int index, int& hints, int& coins);
    // The segment index under the pointer when the wheel stops turned by -theta degrees.
    static int PrizeIndexAt(int theta);

    eng::Ref<eng::GameObject> m_Wheel;
    eng::Ref<eng::ui::Button> m_ButtonSpin;
    eng::Ref<eng::ui::Button> m_ButtonSpinAgain;
    eng::Ref<eng::ui::Button> m_ButtonDoubleUp;
    eng::Ref<eng::ui::Button> m_ButtonSkip;
    eng::Ref<eng::GameObject> m_Shield;

    float m_StartRotation = 0.0f;
    bool m_IsDoubleUp = true;
    std::int32_t m_Coins = 0;
    std::int32_t m_Hints = 0;

    bool isSpinning() const { return m_Spinning; }

private:
    eng::Routine SpinSequence();

    bool m_Spinning = false;
};
