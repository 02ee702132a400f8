/*
 * Shows the amount that a GetCurrentValue override supplies. Start and Update both go through
 * Refresh, which compares with the last number written and leaves the text alone when nothing
 * changed.
 */
#include "ui/PanelCurrency.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFields.h"

INKFROG_REGISTER_COMPONENT(PanelCurrency)

void PanelCurrency::Reflect(eng::TypeBuilder<PanelCurrency>& t)
{
    eng::UIField(t, "m_ValueText", &PanelCurrency::m_ValueText);
    eng::UIField(t, "m_Image", &PanelCurrency::m_Image);
}

void PanelCurrency::Start()
{
    if (!m_Image) m_Image = gameObject().GetComponentInChildren<eng::ui::Image>(true);
    Refresh();
}

void PanelCurrency::Update() { Refresh(); }

void PanelCurrency::Refresh()
{
    // 32-bit amounts, widened before the subtraction so a large pending amount cannot wrap.
    const int64_t shown = int64_t(GetCurrentValue()) - int64_t(m_ValueToBeAdded);
    // With 500 in the record and 50 pending the panel shows 450.
    if (m_Written && shown == m_LastValue) return;
    m_LastValue = shown;
    m_Written = true;
    if (eng::ui::Text* text = m_ValueText.Get()) text->SetText(std::to_string(shown));
}
