#pragma once

#include <string>
#include <vector>

#include "frame/GState.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace eng::ui {
class Canvas;
class Text;
} // namespace eng::ui

namespace DontDropMode {

// Don't Drop's result screen after a solved level: the coin reward pops in with the rest of the
// panel; a level solved with the hint also offers a rewarded video for a bonus (with a skip
// button that comes after a short wait). Going on credits the reward, flies the coins to the
// counter and starts the next level (level 1 again after the last).
class Result : public GState {
    INKFROG_COMPONENT(DontDropMode::Result, GState)
public:
    static constexpr const char* REWARD_TEXT_FORMAT = "{0}";
    static constexpr const char* BONUS_REWARD_TEXT_FORMAT = "+{0} COINS";
    static constexpr float SKIP_DELAY = 1.5f;         // seconds before the skip button shows
    static constexpr float NEXT_LEVEL_DELAY = 1.5f;   // seconds the coins fly before the next level
    static constexpr float POP_DURATION = 0.3f;
    static constexpr float POP_GAP = 0.1f;
    static constexpr float SKIP_POP_DURATION = 0.2f;

    static void Reflect(eng::TypeBuilder<Result>& t);

    void Enter(const std::string& stateName) override;

    void OnButtonWatchVideo();
    void OnButtonNext() { NextLevel(); }
    void NextLevel();
    void onButtonHome();
    void OnButtonRetry();

    int reward() const { return m_Reward; }
    int bonusReward() const { return m_BonusReward; }
    bool isGoingOn() const { return m_IsGoingOn; }

    eng::Ref<eng::ui::Canvas> m_Shield;
    eng::Ref<eng::GameObject> buttonWatchVideo;
    eng::Ref<eng::GameObject> buttonSkip;
    eng::Ref<eng::GameObject> buttonNextLevel;
    eng::Ref<eng::ui::Text> rewardText;
    eng::Ref<eng::ui::Text> bonusRewardText;
    eng::Ref<eng::GameObject> panelReward;
    eng::Ref<eng::GameObject> m_EffectPosition;
    std::vector<eng::Ref<eng::GameObject>> resultAnimatedTransforms;

private:
    eng::Routine Entrance();
    eng::Routine GoToNextLevel();
    void SetShield(bool on);

    int m_Reward = 0;
    int m_BonusReward = 0;
    // The next-level step runs once: the skip and next buttons and a paid video cannot credit twice.
    bool m_IsGoingOn = false;
};

} // namespace DontDropMode
