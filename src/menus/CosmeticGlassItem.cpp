#include "menus/CosmeticGlassItem.h"

#include "economy/CosmeticDatabase.h"
#include "economy/PlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

INKFROG_REGISTER_COMPONENT(CosmeticGlassItem)

void CosmeticGlassItem::Reflect(eng::TypeBuilder<CosmeticGlassItem>& t)
{
    t.Field("m_Glass", &CosmeticGlassItem::m_Glass);
    t.Field("m_ImageEquipped", &CosmeticGlassItem::m_ImageEquipped);
}

const CosmeticItem* CosmeticGlassItem::FindItem(const CosmeticDatabase& database, const std::string& name) const
{
    return database.GetGlass(name);
}

const char* CosmeticGlassItem::CosmeticType() const { return CosmeticDatabase::GLASS_TYPE; }

std::string& CosmeticGlassItem::UsedItem(PlayerData& record) const { return record.usedGlass; }

void CosmeticGlassItem::ShowPicture(const CosmeticItem& item)
{
    eng::ui::Image* image = m_Glass.Get();
    if (!image) return;
    image->SetSprite(eng::Sprite::Load(static_cast<const CosmeticGlass&>(item).LoadGlassSprite()));
    // The previews are all drawn on the same canvas, so at their own size they line up from
    // tile to tile; the layout scales the picture object as a whole.
    image->SetNativeSize();
}

void CosmeticGlassItem::OnStateChanged(eState state)
{
    if (eng::GameObject* mark = m_ImageEquipped.Get()) mark->SetActive(state == eState::Equipped);
}
