/*
 * Presents the reward for a solved level, then pays it and moves on. Enter sets the amounts and
 * chooses the buttons by whether the hint was shown, and Entrance pops the parts in behind the
 * shield. Going on without the video and finishing it both meet in NextLevel, where m_IsGoingOn
 * lets one call through to GoToNextLevel, the only place here that credits coins. Entrance checks
 * the same flag after its waits, because both routines handle the shield.
 */
#include "modes/DontDropResult.h"

#include "economy/PlayerData.h"
#include "frame/App.h"
#include "frame/Sounds.h"
#include "level/GameAssets.h"
#include "modes/DontDrop.h"
#include "modes/GameController.h"
#include "modes/ScreenParts.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/CurrencyEffector.h"
#include "ui/PanelCoins.h"
#include "ui/ScaleTween.h"

[[maybe_unused]] static const bool s_Registered_DontDropResult = ::eng::RegisterComponent<DontDropMode::Result>("DontDropMode::Result");

namespace DontDropMode {

using ScreenParts::IsActive;
using ScreenParts::SetActive;
using ScreenParts::SetText;

namespace {

constexpr eng::Vec2 ZERO{0.0f, 0.0f};
constexpr eng::Vec2 ONE{1.0f, 1.0f};

} // namespace

void Result::Reflect(eng::TypeBuilder<Result>& t)
{
    t.Field("m_Shield", &Result::m_Shield);
    t.Field("buttonWatchVideo", &Result::buttonWatchVideo);
    t.Field("buttonSkip", &Result::buttonSkip);
    t.Field("buttonNextLevel", &Result::buttonNextLevel);
    t.Field("rewardText", &Result::rewardText);
    t.Field("bonusRewardText", &Result::bonusRewardText);
    t.Field("panelReward", &Result::panelReward);
    t.Field("m_EffectPosition", &Result::m_EffectPosition);
    t.Field("resultAnimatedTransforms", &Result::resultAnimatedTransforms);
    t.Method("OnButtonWatchVideo", &Result::OnButtonWatchVideo);
    t.Method("OnButtonNext", &Result::OnButtonNext);
    t.Method("NextLevel", &Result::NextLevel);
    t.Method("onButtonHome", &Result::onButtonHome);
    t.Method("OnButtonRetry", &Result::OnButtonRetry);
}

void Result::SetShield(bool on)
{
    if (eng::ui::Canvas* shield = m_Shield.Get()) shield->SetEnabled(on);
}

// ---- Entering ------------------------------------------------------------------------------------

void Result::Enter(const std::string& stateName)
{
    // Back from a shop the screen shows what it showed before.
    if (stateName == ScreenParts::SHOP_COIN) return;
    // Cleared only after the shop test, so coming back from the shop cannot re-arm a payout
    // already under way.
    m_IsGoingOn = false;
    m_Reward = DontDropConfig::REWARD;
    SetText(rewardText, GameAssets::Format(REWARD_TEXT_FORMAT, std::to_string(m_Reward)));
    m_BonusReward = DontDropConfig::REWARD_VIDEO;
    SetText(bonusRewardText, GameAssets::Format(BONUS_REWARD_TEXT_FORMAT, std::to_string(m_BonusReward)));
    SetActive(buttonNextLevel, false);
    // The video bonus is offered only for a level solved with the hint.
    const bool hintUsed = GameController::Instance()->isHintShown();
    if (eng::ui::Text* bonus = bonusRewardText.Get()) bonus->gameObject().SetActive(hintUsed);
    SetActive(buttonWatchVideo, hintUsed);
    SetActive(buttonSkip, false);
    // Without the hint the next button is there from the start. With it, the player gets the video
    // button first and the skip button later, from Entrance.
    SetActive(buttonNextLevel, !hintUsed);
    // Entrance grows the parts one at a time, and without this the later ones would stand at full
    // size until their turn.
    for (auto& object : resultAnimatedTransforms)
        if (eng::GameObject* o = object.Get()) o->transform().SetLocalScale(ZERO);
    StartRoutine(Entrance());
}

eng::Routine Result::Entrance()
{
    SetShield(true);
    for (auto& object : resultAnimatedTransforms) {
        ScaleTo(object.Get(), ONE, POP_DURATION, eng::Ease::OutBack);
        // Each part takes 0.3 + 0.1 = 0.4 seconds, so one has settled before the next begins; five
        // parts would need 2 seconds.
        co_await eng::WaitSeconds(POP_DURATION + POP_GAP);
    }
    if (IsActive(buttonWatchVideo)) {
        co_await eng::WaitSeconds(SKIP_DELAY);
        if (!m_IsGoingOn) {
            SetActive(buttonSkip, true);
            if (eng::GameObject* skip = buttonSkip.Get()) {
                skip->transform().SetLocalScale(ZERO);
                ScaleTo(skip, ONE, SKIP_POP_DURATION, eng::Ease::OutBack);
            }
        }
    }
    // Once the payout has begun, the shield belongs to GoToNextLevel, and lowering it here would
    // open the screen in the middle of the coin flight.
    if (!m_IsGoingOn) SetShield(false);
}

// ---- Going on ------------------------------------------------------------------------------------

void Result::OnButtonWatchVideo()
{
    eng::Ref<Result> self = this;
    App::ShowVideo(this, [self] {
        Result* screen = self.Get();
        // The video can end after the screen is gone or the payout has started, and by then the
        // bonus must no longer be added.
        if (!screen || screen->m_IsGoingOn) return;
        // Added before NextLevel, which leads to the crediting of m_Reward: 5 + 15 pays 20.
        screen->m_Reward += screen->m_BonusReward;
        SetText(screen->rewardText, GameAssets::Format(REWARD_TEXT_FORMAT, std::to_string(screen->m_Reward)));
        screen->NextLevel();
    });
}

void Result::NextLevel()
{
    if (m_IsGoingOn) return;
    m_IsGoingOn = true;
    StartRoutine(GoToNextLevel());
}

eng::Routine Result::GoToNextLevel()
{
    SetShield(true);
    PlayerData& record = PlayerData::Current();
    record.coins += m_Reward;
    // Saved before the wait, so leaving while the coins fly does not lose them.
    record.Save();
    eng::Vec2 from{};
    if (eng::GameObject* at = m_EffectPosition.Get())
        if (auto* rect = at->GetComponent<eng::ui::RectTransform>()) from = rect->screenPosition();
    // A missing effector costs only the flight, as the coins are already in the record.
    if (CurrencyEffector* effects = CurrencyEffector::Instance()) effects->SpawnCoins(m_Reward, from, PanelCoins::Instance());
    Sounds::PlaySfx(&Sounds::Sfx_Coin);
    co_await eng::WaitSeconds(NEXT_LEVEL_DELAY);
    // m_IsGoingOn stays set, so a late tap on a button that leads to NextLevel still does nothing.
    SetShield(false);
    GameController::Instance()->Next();
}

void Result::onButtonHome() { GameController::Instance()->Home(); }
void Result::OnButtonRetry() { GameController::Instance()->Retry(); }

} // namespace DontDropMode
