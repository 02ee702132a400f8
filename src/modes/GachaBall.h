#pragma once

#include <any>
#include <cstdint>
#include <vector>

#include "frame/GState.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"

namespace eng::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace eng::ui

// The capsule machine: a pop-up box full of capsules. The get button shakes the box, the
// capsules jumble, one rolls out and opens into coins. After a draw a video doubles the prize
// once, another rolls again, or the player leaves.
class GachaBall : public GState {
    INKFROG_COMPONENT(GachaBall, GState)
public:
    static void Reflect(eng::TypeBuilder<GachaBall>& t);

    void OnShowAsPopup(const std::any& data) override;
    void OnDestroy() override;

    void Initialize();
    void OnButtonGet();
    void GetGacha();
    void OnButtonRollAgain();
    void OnButtonDoubleUp();
    void OnButtonSkip();
    void Skip();
    void DoubleLastReward();
    void ReceiveReward();
    // A random prize: 25, 50, 100, 150, 250, 1 or 3 coins, each one time in seven.
    static std::int32_t GetRewardValue();
    // What the payout reads: the coins this draw has given so far (doubled by a video).
    static constexpr const char* REWARD_TEXT_FORMAT = "+{0} coins";

    eng::Ref<eng::ui::Button> m_ButtonGet;
    eng::Ref<eng::ui::Button> m_ButtonRollAgain;
    eng::Ref<eng::ui::Button> m_ButtonDoubleUp;
    eng::Ref<eng::ui::Button> m_ButtonSkip;
    eng::Ref<eng::ui::RectTransform> m_GachaBox;
    std::vector<eng::Ref<eng::ui::RectTransform>> m_GachaBalls;
    eng::Ref<eng::ui::RectTransform> m_GachaBallStartPos;
    eng::Ref<eng::ui::RectTransform> m_GachaBallEndPos;
    eng::Ref<eng::ui::RectTransform> m_RewardedGachaBall;
    eng::Ref<eng::ui::Image> m_RewardedGachaBallImage;
    std::vector<eng::Sprite> m_GachaBallSprites;
    eng::Ref<eng::ui::RectTransform> m_BallParent;
    eng::Ref<eng::GameObject> m_Shield;
    eng::Ref<eng::ui::Text> m_TextReward;

    std::int32_t m_Coins = 0;
    std::int32_t m_CoinsPaid = 0; // by this draw, shown by the payout
    bool m_IsDoubleUp = true;
    eng::Sequence m_Sequence;
    eng::RoutineHandle m_GachaCoroutine;

    bool isDrawing() const { return m_Drawing; }

private:
    eng::Routine Draw();
    void KillAnimations();

    bool m_Complete = false;
    bool m_Drawing = false;
    bool m_HasRest = false;
    eng::Vec2 m_BoxRest{}; // the box's resting anchored position
};
