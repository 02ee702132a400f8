#pragma once

#include "frame/Singletons.h"
#include "platform/resources/Template.h"

namespace eng::ui {
class RectTransform;
}

// The light coin effect of Catch Them All: a coin caught in the play field jumps out of it and
// flies to the coin counter near the top-right corner. Coins come from the object pools.
//
// Place the template "Prefabs/FlyingCoinMgr" in a screen (or let Instance() make one with its
// own canvas), then for each coin caught:
//
//   FlyingCoinMgr::Instance()->SpawnCoin(drop.x, drop.y);   // a world position of the play field
//
// Template fields: "coin" (the template of one flying coin, carrying a FlyingCoin).
class FlyingCoinMgr : public MonoSingleton<FlyingCoinMgr> {
    INKFROG_COMPONENT(FlyingCoinMgr, eng::Component)
public:
    static constexpr const char* DEFAULT_COIN = "Prefabs/FlyingCoin";
    static constexpr int CANVAS_SORTING_ORDER = 78;

    static void Reflect(eng::TypeBuilder<FlyingCoinMgr>& t);

    eng::TemplateRef coin{DEFAULT_COIN};

    // A coin from the world position (x, y) as the main camera sees it; returns it (null when
    // there is no coin template or no camera).
    eng::GameObject* SpawnCoin(float x, float y);

    // The rectangle the coins fly in (the manager's own).
    eng::ui::RectTransform* rect();

    void Awake() override;
};
