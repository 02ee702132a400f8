#pragma once

#include "menus/CosmeticItemTile.h"

namespace eng::ui {
class Image;
}

// A frog skin's tile in the skins shop: the frog's preview at the picture's own size, its price
// and look, and an extra mark while the skin is in use.
//
// Template fields (besides the common tile ones): "m_Glass" (the preview picture),
// "m_ImageEquipped" (shown together with the in-use overlay).
class CosmeticGlassItem : public CosmeticItemTile {
    INKFROG_COMPONENT(CosmeticGlassItem, CosmeticItemTile)
public:
    static constexpr const char* BUY_TITLE = "Buy New Skin";

    static void Reflect(eng::TypeBuilder<CosmeticGlassItem>& t);

    eng::ui::Image* glassImage() const { return m_Glass.Get(); }
    eng::GameObject* imageEquipped() const { return m_ImageEquipped.Get(); }

protected:
    const CosmeticItem* FindItem(const CosmeticDatabase& database, const std::string& name) const override;
    const char* CosmeticType() const override;
    const char* BuyTitle() const override { return BUY_TITLE; }
    std::string& UsedItem(PlayerData& record) const override;
    void ShowPicture(const CosmeticItem& item) override;
    void OnStateChanged(eState state) override;

private:
    eng::Ref<eng::ui::Image> m_Glass;
    eng::Ref<eng::GameObject> m_ImageEquipped;
};
