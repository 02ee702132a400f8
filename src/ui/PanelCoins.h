#pragma once

#include <vector>

#include "ui/PanelCurrency.h"

// The coins counter. Any screen that shows the player's coins carries one; drop in the ready
// template "Prefabs/PanelCoins" and place it with a RectTransform override:
//
//   { "template": "Prefabs/PanelCoins", "name": "Coins",
//     "fields": { "RectTransform": { "m_AnchorMin": [1, 1], "m_AnchorMax": [1, 1],
//                                    "m_AnchoredPosition": [-200, -90] } } }
//
// A reward then flies to the most recently shown panel:
//
//   PlayerData::Instance()->coins += amount;
//   CurrencyEffector::Instance()->SpawnCoins(amount, screenPosition, PanelCoins::Instance());
//   PlayerData::Instance()->Save();
//
// Every enabled panel is listed; Instance() is the most recently enabled one still enabled, or
// null when no screen shows one (callers test for it; the effect skips a null target).
class PanelCoins : public PanelCurrency {
    INKFROG_COMPONENT(PanelCoins, PanelCurrency)
public:
    static PanelCoins* Instance() { return s_ActivePanelCoins.empty() ? nullptr : s_ActivePanelCoins.back(); }
    static const std::vector<PanelCoins*>& activePanels() { return s_ActivePanelCoins; }

    // The player record's coins (0 before the record is loaded).
    int GetCurrentValue() override;

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<PanelCoins*> s_ActivePanelCoins;
};
