/*
 * Fits the common shop tile to water items by overriding the base class's hooks for lookup, type,
 * record field and picture. It adds no reaction to state changes of its own.
 */
#include "menus/CosmeticWaterItem.h"

#include "economy/CosmeticDatabase.h"
#include "economy/PlayerData.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

INKFROG_REGISTER_COMPONENT(CosmeticWaterItem)

void CosmeticWaterItem::Reflect(eng::TypeBuilder<CosmeticWaterItem>& t) { t.Field("m_CandyImg", &CosmeticWaterItem::m_CandyImg); }

const CosmeticItem* CosmeticWaterItem::FindItem(const CosmeticDatabase& database, const std::string& name) const
{
    return database.GetWater(name);
}

const char* CosmeticWaterItem::CosmeticType() const { return CosmeticDatabase::WATER_TYPE; }

std::string& CosmeticWaterItem::UsedItem(PlayerData& record) const { return record.usedWater; }

void CosmeticWaterItem::ShowPicture(const CosmeticItem& item)
{
    // The cast is unchecked, so item must be a CosmeticWater; no sprite is loaded when the image
    // is not linked.
    if (eng::ui::Image* image = m_CandyImg.Get())
        image->SetSprite(eng::Sprite::Load(static_cast<const CosmeticWater&>(item).LoadSprite()));
}
