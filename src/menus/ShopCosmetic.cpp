/*
 * Fills three lists with tiles made from templates each time the screen is entered and destroys
 * them on leaving. One template function builds all three kinds, and each tile's signals lead back
 * here: a tap or an ended duration initialises every tile again, and a failed purchase opens the
 * coin shop. The name of the screen that first opened the shop is held across trips to the coin
 * shop and is given up only when back is pressed.
 */
#include "menus/ShopCosmetic.h"

#include "economy/CosmeticDatabase.h"
#include "frame/GStateManager.h"
#include "menus/CosmeticGlassItem.h"
#include "menus/CosmeticPencilItem.h"
#include "menus/CosmeticWaterItem.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/gfx/Texture.h"
#include "platform/render/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "ui/Extensions.h"

INKFROG_REGISTER_COMPONENT(ShopCosmetic)

void ShopCosmetic::Reflect(eng::TypeBuilder<ShopCosmetic>& t)
{
    t.Field("m_WaterPrefab", &ShopCosmetic::m_WaterPrefab);
    t.Field("m_PanelWater", &ShopCosmetic::m_PanelWater);
    t.Field("m_GlassPrefab", &ShopCosmetic::m_GlassPrefab);
    t.Field("m_PanelGlass", &ShopCosmetic::m_PanelGlass);
    t.Field("m_PencilPrefab", &ShopCosmetic::m_PencilPrefab);
    t.Field("m_PanelPencil", &ShopCosmetic::m_PanelPencil);
    t.Method("OnButtonBack", &ShopCosmetic::OnButtonBack);
    t.Method("OnPanelCoins", &ShopCosmetic::OnPanelCoins);
    t.Method("GotoShopCoin", &ShopCosmetic::GotoShopCoin);
}

void ShopCosmetic::Enter(const std::string& stateName)
{
    GState::Enter(stateName);
    // Only the first opener is kept: coming back from the coin shop must not make back lead
    // to the coin shop.
    if (m_LastState.empty()) m_LastState = stateName;
    PopulateData();
}

void ShopCosmetic::Exit(const std::string& stateName)
{
    GState::Exit(stateName);
    // The tiles go before the textures are swept, since they are what uses the pictures.
    ClearData();
    // The tiles' pictures are no longer used by anything.
    if (eng::TextureCache* textures = eng::Graphics::textures()) textures->UnloadUnused();
}

void ShopCosmetic::PopulateData()
{
    // Tiles are appended to whatever is there, so ClearData must run between two calls or each
    // item would appear twice.
    const CosmeticDatabase& database = *CosmeticDatabase::Instance();
    AddTiles(m_WaterPrefab, m_PanelWater.Get(), database.Waters(), m_WaterItems);
    AddTiles(m_GlassPrefab, m_PanelGlass.Get(), database.Glasses(), m_GlassItems);
    AddTiles(m_PencilPrefab, m_PanelPencil.Get(), database.Pencils(), m_PencilItems);
}

template <class Tile, class Entry>
void ShopCosmetic::AddTiles(const eng::TemplateRef& prefab, eng::ui::RectTransform* panel, const std::vector<Entry>& entries,
                            std::vector<eng::Ref<Tile>>& tiles)
{
    // Only this list is skipped; the other kinds are still built.
    if (!panel) {
        eng::Log::Error("ShopCosmetic: no list for the tiles of \"", prefab.path, "\"");
        return;
    }
    for (const Entry& entry : entries) {
        eng::GameObject* object = prefab.Instantiate(&panel->transform());
        Tile* tile = object ? object->GetComponent<Tile>() : nullptr;
        // Covers both a template that could not be made and one without the expected tile
        // component. The loop stops at the first failure, as the remaining entries use the same
        // template; tiles already made stay.
        if (!tile) {
            eng::Log::Error("ShopCosmetic: the tile template \"", prefab.path, "\" could not be made");
            if (object) eng::Destroy(object);
            return;
        }
        // The tile is filled in while it is still to be activated, so it does not appear with the
        // template's contents.
        tile->Init(entry.name);
        object->SetActive(true);
        Connect(*tile);
        tiles.emplace_back(tile);
    }
}

void ShopCosmetic::Connect(CosmeticItemTile& tile)
{
    // The listeners hold a Ref instead of `this` and check it at each call, so a signal that finds
    // the screen gone does nothing.
    eng::Ref<ShopCosmetic> self = this;
    tile.onClick().AddListener([self] {
        if (ShopCosmetic* s = self.Get()) s->ResetStates();
    });
    tile.onBuyFail().AddListener([self] {
        if (ShopCosmetic* s = self.Get()) s->GotoShopCoin();
    });
    tile.onDurationEnded().AddListener([self] {
        if (ShopCosmetic* s = self.Get()) s->ResetStates();
    });
}

void ShopCosmetic::ClearData()
{
    // Every child of the panel goes, including any that AddTiles did not put there.
    for (const eng::Ref<eng::ui::RectTransform>& panel : {m_PanelWater, m_PanelGlass, m_PanelPencil})
        if (eng::ui::RectTransform* p = panel.Get()) TransformExtension::RemoveChildren(p->transform());
    m_WaterItems.clear();
    m_GlassItems.clear();
    m_PencilItems.clear();
}

void ShopCosmetic::ResetStates()
{
    auto refresh = [](const auto& tiles) {
        // Each tile gets its own id again; references whose tile is gone are skipped.
        for (const auto& ref : tiles)
            if (auto* tile = ref.Get()) tile->Init(tile->id());
    };
    refresh(m_WaterItems);
    refresh(m_GlassItems);
    refresh(m_PencilItems);
}

void ShopCosmetic::GotoShopCoin() { LoadState(SHOP_COIN_STATE); }

void ShopCosmetic::OnPanelCoins() { LoadState(SHOP_COIN_STATE); }

void ShopCosmetic::OnButtonBack()
{
    // A press while a switch runs is dropped by the manager; the way back must survive it.
    if (GStateManager* owner = manager(); owner && owner->isBusy()) return;
    // Copied because the member is cleared before the switch, which lets the next Enter record a
    // new opener. Opened from "Menu", the shop keeps "Menu" through a visit to "Shop Coin", then
    // loads it here.
    std::string target = m_LastState;
    if (target.empty()) {
        eng::Log::Warning("ShopCosmetic: no screen recorded to go back to; going to ", FALLBACK_STATE);
        target = FALLBACK_STATE;
    }
    m_LastState.clear();
    LoadState(target);
}
