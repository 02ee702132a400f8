#pragma once

#include <vector>

#include "ui/PanelCurrency.h"

// The hints counter. Any screen that shows the player's hints carries one; drop in the ready
// template "Prefabs/PanelHints" and place it with a RectTransform override:
//
//   { "template": "Prefabs/PanelHints", "name": "Hints",
//     "fields": { "RectTransform": { "m_AnchorMin": [1, 1], "m_AnchorMax": [1, 1],
//                                    "m_AnchoredPosition": [-200, -90] } } }
//
// A reward then flies to the most recently shown panel:
//
//   PlayerData::Instance()->hints += amount;
//   CurrencyEffector::Instance()->SpawnHints(amount, screenPosition, PanelHints::Instance());
//   PlayerData::Instance()->Save();
//
// Every enabled panel is listed; Instance() is the most recently enabled one still enabled, or
// null when no screen shows one (callers test for it; the effect skips a null target).
class PanelHints : public PanelCurrency {
    INKFROG_COMPONENT(PanelHints, PanelCurrency)
public:
    static PanelHints* Instance() { return s_ActivePanelHints.empty() ? nullptr : s_ActivePanelHints.back(); }
    static const std::vector<PanelHints*>& activePanels() { return s_ActivePanelHints; }

    // The player record's hints (0 before the record is loaded).
    int GetCurrentValue() override;

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<PanelHints*> s_ActivePanelHints;
};
