#pragma once

#include "menus/CosmeticItemTile.h"

namespace eng::ui {
class Image;
}

// A candy's tile in the skins shop: the candy's picture with its price and look.
//
// Template fields (besides the common tile ones): "m_CandyImg" (the candy picture).
class CosmeticWaterItem : public CosmeticItemTile {
    INKFROG_COMPONENT(CosmeticWaterItem, CosmeticItemTile)
public:
    static constexpr const char* BUY_TITLE = "Buy New Candy";

    static void Reflect(eng::TypeBuilder<CosmeticWaterItem>& t);

    eng::ui::Image* candyImage() const { return m_CandyImg.Get(); }

protected:
    const CosmeticItem* FindItem(const CosmeticDatabase& database, const std::string& name) const override;
    const char* CosmeticType() const override;
    const char* BuyTitle() const override { return BUY_TITLE; }
    std::string& UsedItem(PlayerData& record) const override;
    void ShowPicture(const CosmeticItem& item) override;

private:
    eng::Ref<eng::ui::Image> m_CandyImg;
};
