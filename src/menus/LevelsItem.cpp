/*
 * Shows a level's stars, number and lock, and passes clicks on with the level number. The stored
 * level feeds the label, the click and the release of the picture, so it must be set before
 * SetStar is called.
 */
#include "menus/LevelsItem.h"

#include <string>

#include "menus/LevelPreviewRelease.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

INKFROG_REGISTER_COMPONENT(LevelsItem)

void LevelsItem::Reflect(eng::TypeBuilder<LevelsItem>& t)
{
    t.Field("m_PreviewImage", &LevelsItem::m_PreviewImage);
    t.Field("m_Level", &LevelsItem::m_Level);
    t.Field("m_StarImages", &LevelsItem::m_StarImages);
    t.Field("m_CheckImage", &LevelsItem::m_CheckImage);
    t.Field("m_LevelText", &LevelsItem::m_LevelText);
    t.Field("m_PanelLocked", &LevelsItem::m_PanelLocked);
    t.Field("m_StarActive", &LevelsItem::m_StarActive);
    t.Field("m_StarInactive", &LevelsItem::m_StarInactive);
    t.Method("OnClick", &LevelsItem::OnClick);
}

void LevelsItem::SetStar(int stars)
{
    // With three images and stars = 2, images 0 and 1 get the active sprite and image 2 the
    // inactive one. A count above the number of images simply lights them all.
    for (size_t i = 0; i < m_StarImages.size(); ++i)
        if (auto* star = m_StarImages[i].Get()) star->SetSprite(int(i) < stars ? m_StarActive : m_StarInactive);
    if (auto* check = m_CheckImage.Get()) check->gameObject().SetActive(stars > 0);
    if (auto* text = m_LevelText.Get()) text->SetText(std::to_string(m_Level));
}

void LevelsItem::SetUnlocked(bool unlocked)
{
    if (auto* panel = m_PanelLocked.Get()) panel->SetActive(!unlocked);
}

void LevelsItem::OnClick()
{
    // The lock is not looked at here; the listener decides what a click on a locked level does.
    if (m_OnClick) m_OnClick(m_Level);
}

void LevelsItem::OnDestroy() { ReleaseLevelPreview(m_PreviewImage.Get(), m_Level); }
