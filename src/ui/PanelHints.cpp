/*
 * Supplies the hint amount to PanelCurrency and lists the enabled panels, newest last.
 */
#include "ui/PanelHints.h"

#include <algorithm>

#include "economy/PlayerData.h"

INKFROG_REGISTER_COMPONENT(PanelHints)

int PanelHints::GetCurrentValue()
{
    PlayerData* data = PlayerData::Instance();
    return data ? data->hints : 0;
}

void PanelHints::OnEnable()
{
    // Erasing first keeps a panel from being listed twice.
    std::erase(s_ActivePanelHints, this);
    s_ActivePanelHints.push_back(this);
}

void PanelHints::OnDisable() { std::erase(s_ActivePanelHints, this); }
