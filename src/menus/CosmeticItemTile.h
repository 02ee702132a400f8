#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}
} // namespace eng

class CosmeticDatabase;
class CosmeticItem;
class PlayerData;

// What every tile of the skins shop does, whatever the kind of skin: it shows the item's price
// and one of three looks (locked, owned, in use), counts down a lent item's remaining time, and
// on a tap equips an owned item, offers to buy one the player can afford, or reports that the
// coins are short. The kinds (candy, frog, pencil) supply the catalogue lookup, the picture, the
// record field of the skin in use and the question's title.
//
// Template fields: "m_TextPrice", "m_PanelUnlocked", "m_PanelLocked", "m_PanelEquipped",
// "m_PanelTimer", "m_PanelTimerText". The tile's button calls "OnClick".
class CosmeticItemTile : public eng::Component {
    INKFROG_COMPONENT(CosmeticItemTile, eng::Component)
public:
    enum class eState { Locked = 0, Unlocked = 1, Equipped = 2 };

    static constexpr const char* BUY_MESSAGE = "Are you sure want to buy this?";
    static constexpr const char* BUY_YES = "Yes";
    static constexpr const char* BUY_NO = "No";

    static void Reflect(eng::TypeBuilder<CosmeticItemTile>& t);

    // Shows item `id` as it stands now: price, picture, look and, while a lent window runs, the
    // countdown.
    void Init(const std::string& id);
    void ChangeState(eState state);
    void OnClick();

    // The countdown of a lent item, while its overlay shows.
    void Update() override;

    // Fired after an owned item was equipped or a bought one taken, and after a short purse.
    eng::Event<>& onClick() { return m_OnClick; }
    // The player tapped an item that costs more coins than they have.
    eng::Event<>& onBuyFail() { return m_OnBuyFail; }
    // A lent item's time has just run out.
    eng::Event<>& onDurationEnded() { return m_OnDurationEnded; }

    const std::string& id() const { return m_Id; }
    eState state() const { return m_State; }
    eng::ui::Text* textPrice() const { return m_TextPrice.Get(); }
    eng::GameObject* panelUnlocked() const { return m_PanelUnlocked.Get(); }
    eng::GameObject* panelLocked() const { return m_PanelLocked.Get(); }
    eng::GameObject* panelEquipped() const { return m_PanelEquipped.Get(); }
    eng::GameObject* panelTimer() const { return m_PanelTimer.Get(); }
    eng::ui::Text* panelTimerText() const { return m_PanelTimerText.Get(); }

protected:
    // The catalogue entry of this kind called `name`, or null.
    virtual const CosmeticItem* FindItem(const CosmeticDatabase& database, const std::string& name) const = 0;
    // The kind's type word in the ownership keys ("Water", "Glass", "Pencil").
    virtual const char* CosmeticType() const = 0;
    // Title of the purchase question.
    virtual const char* BuyTitle() const = 0;
    // The player record's field naming this kind's skin in use.
    virtual std::string& UsedItem(PlayerData& record) const = 0;
    // Puts the item's picture on the tile.
    virtual void ShowPicture(const CosmeticItem& item) = 0;
    // Kinds with extra marks of the skin in use follow the look here.
    virtual void OnStateChanged(eState state) { (void)state; }

private:
    // The answer "Yes" to the purchase question.
    void Buy();
    void Equip(PlayerData& record);

    eng::Ref<eng::ui::Text> m_TextPrice;
    eng::Ref<eng::GameObject> m_PanelUnlocked;
    eng::Ref<eng::GameObject> m_PanelLocked;
    eng::Ref<eng::GameObject> m_PanelEquipped;
    eng::Ref<eng::GameObject> m_PanelTimer;
    eng::Ref<eng::ui::Text> m_PanelTimerText;

    eng::Event<> m_OnClick;
    eng::Event<> m_OnBuyFail;
    eng::Event<> m_OnDurationEnded;

    // When the countdown was last set up (whole seconds since year 1) and the seconds left then.
    std::int64_t m_LastUpdatedDuration = 0;
    float m_Duration = 0.0f;
    std::string m_Id;
    eState m_State = eState::Locked;
};
