/*
 * Supplies the pencil-specific parts of a shop tile whose common flow sits in the base class
 * CosmeticItemTile. The overrides tell the base which database entry a name stands for and which
 * field of the player's record holds the choice, while the picture and state hooks write to the
 * linked widgets and skip one that is not linked.
 */
#include "menus/CosmeticPencilItem.h"

#include "economy/CosmeticDatabase.h"
#include "economy/PlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

INKFROG_REGISTER_COMPONENT(CosmeticPencilItem)

void CosmeticPencilItem::Reflect(eng::TypeBuilder<CosmeticPencilItem>& t)
{
    t.Field("m_PencilIcon", &CosmeticPencilItem::m_PencilIcon);
    t.Field("m_InkColor", &CosmeticPencilItem::m_InkColor);
    t.Field("m_ImageEquipped", &CosmeticPencilItem::m_ImageEquipped);
}

const CosmeticItem* CosmeticPencilItem::FindItem(const CosmeticDatabase& database, const std::string& name) const
{
    return database.GetPencil(name);
}

const char* CosmeticPencilItem::CosmeticType() const { return CosmeticDatabase::PENCIL_TYPE; }

// Hands out a reference into the record, so a caller can change the pencil in use as well as read
// it.
std::string& CosmeticPencilItem::UsedItem(PlayerData& record) const { return record.usedPencil; }

void CosmeticPencilItem::ShowPicture(const CosmeticItem& item)
{
    // The cast is unchecked, so item must be a CosmeticPencil, the kind FindItem looks up.
    const auto& pencil = static_cast<const CosmeticPencil&>(item);
    if (eng::ui::Image* icon = m_PencilIcon.Get()) icon->SetSprite(eng::Sprite::Load(pencil.LoadSprite()));
    if (eng::ui::Image* ink = m_InkColor.Get()) ink->SetColor(pencil.inkColor);
}

void CosmeticPencilItem::OnStateChanged(eState state)
{
    if (eng::GameObject* mark = m_ImageEquipped.Get()) mark->SetActive(state == eState::Equipped);
}
