/*
 * Supplies the coin amount to PanelCurrency and lists the enabled panels, newest last.
 */
#include "ui/PanelCoins.h"

#include <algorithm>

#include "economy/PlayerData.h"

INKFROG_REGISTER_COMPONENT(PanelCoins)

int PanelCoins::GetCurrentValue()
{
    PlayerData* data = PlayerData::Instance();
    return data ? data->coins : 0;
}

void PanelCoins::OnEnable()
{
    // Erasing first keeps a panel from being listed twice.
    std::erase(s_ActivePanelCoins, this);
    s_ActivePanelCoins.push_back(this);
}

void PanelCoins::OnDisable() { std::erase(s_ActivePanelCoins, this); }
