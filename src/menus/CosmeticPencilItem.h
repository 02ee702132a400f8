#pragma once

#include "menus/CosmeticItemTile.h"

namespace eng::ui {
class Image;
}

// A pencil's tile in the skins shop: the pencil's picture above a stroke of its ink colour, its
// price and look, and an extra mark while the pencil is in use.
//
// Template fields (besides the common tile ones): "m_PencilIcon" (the pencil picture),
// "m_InkColor" (an image tinted with the ink colour), "m_ImageEquipped" (shown together with the
// in-use overlay).
class CosmeticPencilItem : public CosmeticItemTile {
    INKFROG_COMPONENT(CosmeticPencilItem, CosmeticItemTile)
public:
    static constexpr const char* BUY_TITLE = "Buy New Pencil";

    static void Reflect(eng::TypeBuilder<CosmeticPencilItem>& t);

    eng::ui::Image* pencilIcon() const { return m_PencilIcon.Get(); }
    eng::ui::Image* inkColor() const { return m_InkColor.Get(); }
    eng::GameObject* imageEquipped() const { return m_ImageEquipped.Get(); }

protected:
    const CosmeticItem* FindItem(const CosmeticDatabase& database, const std::string& name) const override;
    const char* CosmeticType() const override;
    const char* BuyTitle() const override { return BUY_TITLE; }
    std::string& UsedItem(PlayerData& record) const override;
    void ShowPicture(const CosmeticItem& item) override;
    void OnStateChanged(eState state) override;

private:
    eng::Ref<eng::ui::Image> m_PencilIcon;
    eng::Ref<eng::ui::Image> m_InkColor;
    eng::Ref<eng::GameObject> m_ImageEquipped;
};
