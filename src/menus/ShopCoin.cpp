#include "menus/ShopCoin.h"

#include "economy/PlayerData.h"
#include "frame/App.h"
#include "frame/GStateManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/CurrencyEffector.h"
#include "ui/PanelCoins.h"

INKFROG_REGISTER_COMPONENT(ShopCoin)

void ShopCoin::Reflect(eng::TypeBuilder<ShopCoin>& t)
{
    t.Field("m_WatchVideoRewardText", &ShopCoin::m_WatchVideoRewardText);
    t.Field("m_ButtonWatchVideo", &ShopCoin::m_ButtonWatchVideo);
    t.Field("m_ScrollRect", &ShopCoin::m_ScrollRect);
    t.Method("OnButtonBack", &ShopCoin::OnButtonBack);
    t.Method("OnButtonWatchVideo", &ShopCoin::OnButtonWatchVideo);
}

void ShopCoin::Start()
{
    // "+{0} COINS" with the reward in place of {0}.
    m_sb.clear();
    std::string format = WATCH_VIDEO_TEXT_FORMAT;
    size_t slot = format.find("{0}");
    m_sb.append(format, 0, slot);
    m_sb.append(std::to_string(WATCH_VIDEO_REWARD_COINS));
    m_sb.append(format, slot + 3, std::string::npos);
    if (eng::ui::Text* text = m_WatchVideoRewardText.Get()) text->SetText(m_sb);
    if (eng::GameObject* offer = m_ButtonWatchVideo.Get()) offer->transform().SetSiblingIndex(WATCH_VIDEO_OFFER_INDEX);
}

void ShopCoin::Enter(const std::string& stateName)
{
    GState::Enter(stateName);
    // Always the screen just left, even when that was another shop: back leads there.
    m_LastState = stateName;
    if (eng::ui::ScrollRect* scroll = m_ScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

void ShopCoin::OnButtonBack()
{
    GStateManager* owner = manager();
    if (!owner) {
        eng::Log::Error("ShopCoin: no manager to go back with");
        return;
    }
    owner->Load(m_LastState);
}

void ShopCoin::OnButtonWatchVideo() { App::ShowVideo(this, [] { GiveVideoReward(); }); }

void ShopCoin::GiveVideoReward()
{
    PlayerData* record = PlayerData::Instance();
    if (!record) {
        eng::Log::Error("ShopCoin: no player record; the video's coins are lost");
        return;
    }
    record->coins += WATCH_VIDEO_REWARD_COINS;
    record->Save();
    // Opened from a play screen, the shop sits over a game paused at time scale 0, and the coin
    // burst flies on game time: its icons would hang in the air and the counter would hide the
    // reward until the player went back. The counter shows the new total at once instead.
    if (eng::Time::timeScale <= 0.0f) return;
    CurrencyEffector::Instance()->SpawnCoins(WATCH_VIDEO_REWARD_COINS, eng::Input::mousePosition(), PanelCoins::Instance());
}
