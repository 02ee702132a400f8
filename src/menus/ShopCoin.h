#pragma once

#include <string>

#include "frame/GState.h"

namespace eng {
class GameObject;
namespace ui {
class ScrollRect;
class Text;
} // namespace ui
} // namespace eng

// The coin shop, screen "Shop Coin". Screens open it when the player taps a coin counter or lacks
// coins; its offer is a rewarded video worth 100 coins, and its back button returns to whichever
// screen opened it.
//
// Template fields: "m_WatchVideoRewardText" (the video offer's amount label),
// "m_ButtonWatchVideo" (the video offer's object in the offers list), "m_ScrollRect" (the
// offers list). Buttons call "OnButtonBack" and "OnButtonWatchVideo".
class ShopCoin : public GState {
    INKFROG_COMPONENT(ShopCoin, GState)
public:
    static constexpr const char* WATCH_VIDEO_TEXT_FORMAT = "+{0} COINS";
    static constexpr int WATCH_VIDEO_REWARD_COINS = 100;
    // Where the video offer sits among the offers (zero-based).
    static constexpr int WATCH_VIDEO_OFFER_INDEX = 2;

    static void Reflect(eng::TypeBuilder<ShopCoin>& t);

    void Start() override;
    void Enter(const std::string& stateName) override;

    void OnButtonBack();
    void OnButtonWatchVideo();

    // The screen the back button returns to.
    const std::string& lastState() const { return m_LastState; }

    eng::Ref<eng::ui::Text> m_WatchVideoRewardText;
    eng::Ref<eng::GameObject> m_ButtonWatchVideo;
    eng::Ref<eng::ui::ScrollRect> m_ScrollRect;

private:
    // The video's reward: the coins go into the record first, then fly to the counter.
    static void GiveVideoReward();

    std::string m_sb;
    std::string m_LastState;
};
