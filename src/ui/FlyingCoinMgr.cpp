/*
 * Turns a caught coin's world position into a pooled coin flying over the UI. Awake makes sure
 * there is a canvas and a rectangle to fly in. SpawnCoin then takes a copy from GPoolManager,
 * parents it here and passes the start point to FlyingCoin::Init.
 */
#include "ui/FlyingCoinMgr.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/FlyingCoin.h"
#include "ui/GPoolManager.h"

INKFROG_REGISTER_COMPONENT(FlyingCoinMgr)

void FlyingCoinMgr::Reflect(eng::TypeBuilder<FlyingCoinMgr>& t) { t.Field("coin", &FlyingCoinMgr::coin); }

void FlyingCoinMgr::Awake()
{
    // Made on demand, outside any canvas: it becomes its own full-screen canvas.
    if (!gameObject().GetComponentInParent<eng::ui::Canvas>()) {
        gameObject().AddComponent<eng::ui::Canvas>()->SetSortingOrder(CANVAS_SORTING_ORDER);
    }
    rect();
}

eng::ui::RectTransform* FlyingCoinMgr::rect()
{
    auto* r = gameObject().GetComponent<eng::ui::RectTransform>();
    if (!r) {
        r = gameObject().AddComponent<eng::ui::RectTransform>();
        // Anchors on opposite corners with no size delta make the new rectangle as large as its
        // parent; one that already exists keeps its layout.
        r->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        r->SetSizeDelta({0.0f, 0.0f});
    }
    return r;
}

eng::GameObject* FlyingCoinMgr::SpawnCoin(float x, float y)
{
    eng::Camera* camera = eng::Camera::main();
    if (!camera) {
        eng::Log::Warning("FlyingCoinMgr: no main camera to place the coin");
        return nullptr;
    }
    eng::GameObject* obj = GPoolManager::Instance()->Spawn(coin);
    if (!obj) return nullptr;
    obj->transform().SetParent(&transform(), false);
    auto* flying = obj->GetComponent<FlyingCoin>();
    if (!flying) {
        eng::Log::Error("FlyingCoinMgr: the coin \"", coin.path, "\" has no FlyingCoin");
        // The copy already counts as handed out, so it has to go back before giving up.
        GPoolManager::Instance()->Despawn(obj);
        return nullptr;
    }
    // Screen pixels (y down) to the viewport (0..1, y up).
    const eng::Rect pixels = camera->pixelRect();
    const eng::Vec2 screen = camera->WorldToScreenPoint(eng::Vec2{x, y});
    // With pixels.x 100 and pixels.w 800, a screen.x of 300 gives (300 - 100) / 800 = 0.25. An
    // empty view gives 0 instead of dividing by zero.
    const float vx = pixels.w > 0.0f ? (screen.x - pixels.x) / pixels.w : 0.0f;
    const float vy = pixels.h > 0.0f ? 1.0f - (screen.y - pixels.y) / pixels.h : 0.0f;
    flying->Init(vx, vy, rect());
    return obj;
}
