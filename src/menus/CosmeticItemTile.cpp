/*
 * Runs a shop tile from its catalogue entry and the player's record. Init looks the item up, picks
 * its look through ChangeState and starts the countdown if time is left on a loan; Update then
 * ticks that countdown and calls Init again when it ends. OnClick equips an owned item at once,
 * while a purchase goes through a dialog whose answer leads to Buy. The lookup, the picture and
 * the record field come from the virtual methods of the derived kind.
 */
#include "menus/CosmeticItemTile.h"

#include <cmath>

#include "economy/CosmeticDatabase.h"
#include "economy/PlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "ui/Extensions.h"
#include "ui/Popup.h"

INKFROG_REGISTER_COMPONENT(CosmeticItemTile)

namespace {

void Show(const eng::Ref<eng::GameObject>& object, bool shown)
{
    if (eng::GameObject* o = object.Get()) o->SetActive(shown);
}

} // namespace

void CosmeticItemTile::Reflect(eng::TypeBuilder<CosmeticItemTile>& t)
{
    t.Field("m_TextPrice", &CosmeticItemTile::m_TextPrice);
    t.Field("m_PanelUnlocked", &CosmeticItemTile::m_PanelUnlocked);
    t.Field("m_PanelLocked", &CosmeticItemTile::m_PanelLocked);
    t.Field("m_PanelEquipped", &CosmeticItemTile::m_PanelEquipped);
    t.Field("m_PanelTimer", &CosmeticItemTile::m_PanelTimer);
    t.Field("m_PanelTimerText", &CosmeticItemTile::m_PanelTimerText);
    t.Method("OnClick", &CosmeticItemTile::OnClick);
}

void CosmeticItemTile::Init(const std::string& id)
{
    // Kept even when the lookup below fails, since OnClick and Update find the item again by this
    // id.
    m_Id = id;
    const CosmeticDatabase& database = *CosmeticDatabase::Instance();
    const CosmeticItem* item = FindItem(database, id);
    if (!item) {
        eng::Log::Error("CosmeticItemTile: there is no ", CosmeticType(), " called \"", id, "\" in the catalogue");
        ChangeState(eState::Locked);
        return;
    }
    if (eng::ui::Text* price = m_TextPrice.Get()) price->SetText(std::to_string(item->GetPrice()));
    ShowPicture(*item);

    // Compared as catalogue entries, so a record naming an item the catalogue no longer has
    // equips nothing of this kind.
    eState state = eState::Locked;
    if (database.HasItem(CosmeticType(), id)) {
        const CosmeticItem* inUse = FindItem(database, UsedItem(PlayerData::Current()));
        state = inUse == item ? eState::Equipped : eState::Unlocked;
    }
    ChangeState(state);

    const std::int64_t left = database.GetUnlockLimitedDuration(CosmeticType(), id);
    if (left <= 0) return;
    // The seconds left are stored with the moment they were measured; Update needs both from the
    // same instant.
    m_Duration = float(left);
    m_LastUpdatedDuration = CosmeticClock::Now();
    Show(m_PanelTimer, true);
}

void CosmeticItemTile::ChangeState(eState state)
{
    // The state is stored before the hook runs, so an override that calls state() sees the new
    // one.
    m_State = state;
    Show(m_PanelUnlocked, state == eState::Unlocked);
    Show(m_PanelLocked, state == eState::Locked);
    Show(m_PanelEquipped, state == eState::Equipped);
    OnStateChanged(state);
}

void CosmeticItemTile::Update()
{
    eng::GameObject* timer = m_PanelTimer.Get();
    if (!timer || !timer->activeSelf()) return;
    // Worked out from the clock rather than summed per frame, so time spent hidden still counts:
    // 90 seconds stored and 30 elapsed leave 60.
    const double elapsed = double(CosmeticClock::Now() - m_LastUpdatedDuration);
    const auto left = std::int64_t(std::llround(double(m_Duration) - elapsed));
    if (left <= 0) {
        // Hidden before the event is raised, so the end is reported once; Init shows the panel
        // again only if time is left.
        timer->SetActive(false);
        // The screen refreshes every tile; this one looks itself up again as well, in case it
        // is shown without a screen.
        m_OnDurationEnded.Invoke();
        Init(m_Id);
        return;
    }
    if (eng::ui::Text* text = m_PanelTimerText.Get()) text->SetText(TimeExtension::SecondsToTimer(left));
}

void CosmeticItemTile::OnClick()
{
    const CosmeticDatabase& database = *CosmeticDatabase::Instance();
    const CosmeticItem* item = FindItem(database, m_Id);
    if (!item) {
        eng::Log::Error("CosmeticItemTile: tapped \"", m_Id, "\", which is not in the catalogue");
        return;
    }
    PlayerData& record = PlayerData::Current();
    if (database.HasItem(CosmeticType(), m_Id)) {
        Equip(record);
        record.Save();
        m_OnClick.Invoke();
        return;
    }
    // A purse that exactly matches the price is enough.
    if (record.coins >= item->GetPrice()) {
        // The tile may be gone by the time the player answers (the screen was left).
        eng::Ref<CosmeticItemTile> self = this;
        Popup::OpenAlertDialog(BuyTitle(), BUY_MESSAGE, BUY_YES, BUY_NO,
                               [self] {
                                   if (CosmeticItemTile* tile = self.Get()) tile->Buy();
                               },
                               {});
        return;
    }
    // A short purse raises both events, the failure first.
    m_OnBuyFail.Invoke();
    m_OnClick.Invoke();
}

void CosmeticItemTile::Buy()
{
    CosmeticDatabase& database = *CosmeticDatabase::Instance();
    // Looked up afresh, because the answer arrives some time after the tap.
    const CosmeticItem* item = FindItem(database, m_Id);
    if (!item) return;
    PlayerData& record = PlayerData::Current();
    const int price = item->GetPrice();
    // The purse was checked when the question opened; should it have shrunk meanwhile, the
    // item is not handed over for a negative balance.
    if (record.coins < price) {
        m_OnBuyFail.Invoke();
        m_OnClick.Invoke();
        return;
    }
    // The record is saved after both the equipping and the payment, so one save holds the two: 500
    // coins and a price of 300 leave 200.
    Equip(record);
    record.coins -= price;
    database.UnlockItem(CosmeticType(), m_Id);
    record.Save();
    m_OnClick.Invoke();
}

// UsedItem returns a reference, so this writes straight into the record; saving is left to the
// caller.
void CosmeticItemTile::Equip(PlayerData& record) { UsedItem(record) = m_Id; }
