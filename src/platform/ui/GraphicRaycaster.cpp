#include "platform/ui/GraphicRaycaster.h"

#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UITreeWalk.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(GraphicRaycaster)

Canvas* GraphicRaycaster::canvas() const { return gameObject().GetComponent<Canvas>(); }

Graphic* GraphicRaycaster::RaycastTop(Vec2 screenPosition) const
{
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) return nullptr;
    const Vec2 point = c->ScreenToCanvas(screenPosition);
    Graphic* top = nullptr;
    WalkUITree(c->gameObject(), RootPlacement(c->gameObject(), c->size()), [&](const UIWalkNode& node) {
        // A branch that lets touches through hides nothing behind it (below it, a group that
        // ignores its parents may catch them again).
        if (!node.blocksRaycasts) return true;
        // Outside a mask nothing below it can be touched.
        if (node.clipped && !node.clip.Contains(point)) return false;
        Graphic* hit = nullptr;
        for (const auto& comp : node.object->components()) {
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (!g || !g->enabled() || g->isDestroyed() || !g->raycastTarget()) continue;
            UIMatrix inv;
            if (!node.placement.toCanvas.Invert(inv)) continue;
            if (g->HitsLocalPoint(inv.Apply(point), node.placement)) hit = g;
        }
        // Later in the walk is drawn later, so in front.
        if (hit) top = hit;
        return true;
    });
    return top;
}

void GraphicRaycaster::Raycast(Vec2 screenPosition, std::vector<RaycastResult>& results)
{
    Graphic* g = RaycastTop(screenPosition);
    if (!g) return;
    Canvas* c = canvas();
    RaycastResult r;
    r.gameObject = &g->gameObject();
    r.priority = c->onTop() ? PRIORITY_ON_TOP : PRIORITY_UI;
    r.sortOrder = c->sortingOrder();
    r.depth = 0.0f;
    r.worldPosition = c->ScreenToCanvas(screenPosition);
    r.isUI = true;
    results.push_back(r);
}

void GraphicRaycaster::OnEnable() { EventSystem::Get().AddRaycaster(this); }

void GraphicRaycaster::OnDisable() { EventSystem::Get().RemoveRaycaster(this); }

} // namespace eng::ui
