/*
 * Walks a UI tree recursively, working out for each object its placement, clip rectangle and group
 * settings before handing them to the visitor. The node travels by value: what an object's masks
 * and groups change reaches its descendants through the copies, but not its siblings or parent.
 */
#include "platform/ui/UITreeWalk.h"

#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/Mask.h"

namespace eng::ui {

Rect CanvasBounds(const UIPlacement& p)
{
    const Rect& r = p.rect;
    // All four corners are needed because the map may rotate: a 10 by 10 box turned 45 degrees has
    // bounds about 14.1 on a side.
    Vec2 c[4] = {p.toCanvas.Apply({r.x, r.y}), p.toCanvas.Apply({r.x, r.y + r.h}), p.toCanvas.Apply({r.x + r.w, r.y + r.h}),
                 p.toCanvas.Apply({r.x + r.w, r.y})};
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& v : c) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

Rect Intersect(const Rect& a, const Rect& b)
{
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that only touch count as apart. Intersecting the empty result again keeps it
    // empty, so nested masks cannot reopen a clip.
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0.0f, 0.0f);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

namespace {

void Visit(UIWalkNode node, const std::function<bool(const UIWalkNode&)>& enter,
           const std::function<void(const UIWalkNode&)>& leave)
{
    GameObject& o = *node.object;
    // Reset because the node was copied from the parent, whose mask hides only the parent's own
    // graphic.
    node.hideGraphics = false;
    for (const auto& c : o.components()) {
        // A canvas inside another one groups its part of the screen: switched off, that part
        // neither draws nor takes touches (a screen's own shield, say).
        if (node.depth > 0) {
            // Returning here skips both enter and leave for the whole branch. The root is exempt
            // through its depth of 0.
            if (auto* inner = dynamic_cast<Canvas*>(c.get()); inner && !inner->enabled()) return;
        }
        if (auto* mask = dynamic_cast<Mask*>(c.get())) {
            if (!mask->isActiveAndEnabled()) continue;
            Rect r = CanvasBounds(node.placement);
            node.clip = node.clipped ? Intersect(node.clip, r) : r;
            node.clipped = true;
            node.hideGraphics = !mask->showMaskGraphic();
            continue;
        }
        auto* group = dynamic_cast<CanvasGroup*>(c.get());
        if (!group || !group->isActiveAndEnabled()) continue;
        // Drops what was inherited before this group's own settings apply: under a parent alpha of
        // 0.5, a group of 0.4 gives 0.2, or 0.4 when it ignores its parents.
        if (group->ignoreParentGroups()) {
            node.alpha = 1.0f;
            node.blocksRaycasts = true;
            node.interactable = true;
        }
        node.alpha *= group->alpha();
        node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts();
        node.interactable = node.interactable && group->interactable();
    }
    // A refused object gets no leave call either, so enter must not leave anything open when it
    // returns false.
    if (!enter(node)) return;
    // Copy: a visitor may reparent or create objects (a screen opening from a callback).
    auto children = o.transform().children();
    for (Transform* child : children) {
        GameObject& g = child->gameObject();
        // Tested when the child's turn comes, so one switched off or destroyed by an earlier visit
        // is skipped. Its own flag is enough, as the ancestors were checked on the way down.
        if (!g.activeSelf() || g.isDestroyed()) continue;
        UIWalkNode next = node;
        next.object = &g;
        next.placement = ChildPlacement(node.placement, g);
        next.depth = node.depth + 1;
        Visit(next, enter, leave);
    }
    if (leave) leave(node);
}

} // namespace

void WalkUITree(GameObject& root, const UIPlacement& rootPlacement, const std::function<bool(const UIWalkNode&)>& enter,
                const std::function<void(const UIWalkNode&)>& leave)
{
    // The root's ancestors are not walked, so their state has to be checked here.
    if (!root.activeInHierarchy()) return;
    UIWalkNode node;
    node.object = &root;
    node.placement = rootPlacement;
    Visit(node, enter, leave);
}

} // namespace eng::ui
