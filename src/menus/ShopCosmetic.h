#pragma once

#include <string>
#include <vector>

#include "frame/GState.h"
#include "platform/core/Object.h"
#include "platform/resources/Template.h"

namespace eng::ui {
class RectTransform;
}

class CosmeticGlassItem;
class CosmeticItemTile;
class CosmeticPencilItem;
class CosmeticWaterItem;

// The skins shop, screen "Shop Cosmetic": one list each of candies, frogs and pencils, a tile
// per catalogue item in catalogue order. Owned items are equipped with a tap, the others bought
// with coins after a question; short of coins, the player is sent to the coin shop. The back
// button returns to the screen that first opened the shop, even after a trip to the coin shop.
//
// Template fields: "m_WaterPrefab", "m_GlassPrefab", "m_PencilPrefab" (the tile templates),
// "m_PanelWater", "m_PanelGlass", "m_PanelPencil" (the list containers). Buttons call
// "OnButtonBack" and "OnPanelCoins".
class ShopCosmetic : public GState {
    INKFROG_COMPONENT(ShopCosmetic, GState)
public:
    static constexpr const char* STATE_NAME = "Shop Cosmetic";
    static constexpr const char* SHOP_COIN_STATE = "Shop Coin";
    // Where back leads when the shop does not know who opened it.
    static constexpr const char* FALLBACK_STATE = "Menu";

    static void Reflect(eng::TypeBuilder<ShopCosmetic>& t);

    void Enter(const std::string& stateName) override;
    void Exit(const std::string& stateName) override;

    // Builds the tiles of all three kinds from the catalogue.
    void PopulateData();
    // Destroys every tile.
    void ClearData();
    // Every tile looks itself up again (price, look, countdown).
    void ResetStates();

    void GotoShopCoin();
    void OnButtonBack();
    void OnPanelCoins();

    const std::string& lastState() const { return m_LastState; }
    const std::vector<eng::Ref<CosmeticWaterItem>>& waterItems() const { return m_WaterItems; }
    const std::vector<eng::Ref<CosmeticGlassItem>>& glassItems() const { return m_GlassItems; }
    const std::vector<eng::Ref<CosmeticPencilItem>>& pencilItems() const { return m_PencilItems; }

private:
    template <class Tile, class Entry>
    void AddTiles(const eng::TemplateRef& prefab, eng::ui::RectTransform* panel, const std::vector<Entry>& entries,
                  std::vector<eng::Ref<Tile>>& tiles);
    void Connect(CosmeticItemTile& tile);

    eng::TemplateRef m_WaterPrefab;
    eng::Ref<eng::ui::RectTransform> m_PanelWater;
    eng::TemplateRef m_GlassPrefab;
    eng::Ref<eng::ui::RectTransform> m_PanelGlass;
    eng::TemplateRef m_PencilPrefab;
    eng::Ref<eng::ui::RectTransform> m_PanelPencil;

    std::string m_LastState;

    std::vector<eng::Ref<CosmeticWaterItem>> m_WaterItems;
    std::vector<eng::Ref<CosmeticGlassItem>> m_GlassItems;
    std::vector<eng::Ref<CosmeticPencilItem>> m_PencilItems;
};
