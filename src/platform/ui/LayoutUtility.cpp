/*
 * Helpers the layout groups use to measure, list and place children. GetLayoutSizes asks an
 * element what it wants, LayoutChildren picks the children that take part, and the two setters
 * write the outcome to a RectTransform. Measuring a nested group calls back into its
 * CalculateSizes.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng::ui {

// The first active group decides, then enabled text, then an enabled image with a sprite; only one
// of them is used. LayoutElement values then replace single results.
LayoutSizes GetLayoutSizes(const GameObject& element, int axis)
{
    LayoutSizes s;
    LayoutGroup* group = nullptr;
    for (auto* g : element.GetComponents<LayoutGroup>())
        if (g->isActiveAndEnabled()) {
            group = g;
            break;
        }
    if (group) {
        s = group->CalculateSizes(axis);
    } else if (auto* text = element.GetComponent<Text>(); text && text->enabled()) {
        Vec2 p = text->preferredSize();
        s.preferred = axis == 0 ? p.x : p.y;
    } else if (auto* img = element.GetComponent<Image>(); img && img->enabled() && !img->activeSprite().empty()) {
        float ppu = img->pixelsPerUnitMultiplier() > 0.0f ? img->pixelsPerUnitMultiplier() : 1.0f;
        Vec2 p = img->activeSprite().pixelSize() / ppu;
        s.preferred = axis == 0 ? p.x : p.y;
    }
    // With several active elements, the last one to give a value of 0 or more wins for that value.
    for (auto* e : element.GetComponents<LayoutElement>()) {
        if (!e->isActiveAndEnabled()) continue;
        float mn = axis == 0 ? e->minWidth : e->minHeight;
        float pr = axis == 0 ? e->preferredWidth : e->preferredHeight;
        float fl = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (mn >= 0.0f) s.min = mn;
        if (pr >= 0.0f) s.preferred = pr;
        if (fl >= 0.0f) s.flexible = fl;
    }
    // Minimum 80 with preferred 50 becomes 80, so the shrinking in SetLayout never works with a
    // negative range.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

std::vector<RectTransform*> LayoutChildren(const GameObject& group)
{
    std::vector<RectTransform*> out;
    for (Transform* t : group.transform().children()) {
        GameObject& g = t->gameObject();
        if (!g.activeSelf() || g.isDestroyed()) continue;
        auto* rt = g.GetComponent<RectTransform>();
        if (!rt) continue;
        bool ignored = false;
        for (auto* e : g.GetComponents<LayoutElement>())
            if (e->isActiveAndEnabled() && e->ignoreLayout) ignored = true;
        if (!ignored) out.push_back(rt);
    }
    return out;
}

// Both anchors move to the left or top edge of the parent, which makes sizeDelta the actual size.
// The other axis is written back unchanged.
void SetChildAlongAxis(RectTransform& child, int axis, float fromEdge, float size)
{
    Vec2 amin = child.anchorMin(), amax = child.anchorMax(), ap = child.anchoredPosition(), sd = child.sizeDelta();
    Vec2 pivot = child.pivot();
    if (axis == 0) {
        amin.x = amax.x = 0.0f;
        sd.x = size;
        // The position is that of the pivot: 10 from the edge, size 100 and pivot 0.5 give 60.
        ap.x = fromEdge + size * pivot.x;
    } else {
        amin.y = amax.y = 1.0f;
        sd.y = size;
        // Distances run down from the top while y runs up, so the same numbers give -60.
        ap.y = -fromEdge - size * (1.0f - pivot.y);
    }
    child.SetAnchors(amin, amax);
    child.SetSizeDelta(sd);
    child.SetAnchoredPosition(ap);
}

void SetChildPositionAlongAxis(RectTransform& child, int axis, float fromEdge)
{
    // Read before the anchors move, because a stretched child's size depends on them.
    Vec2 current = child.size();
    float size = axis == 0 ? current.x : current.y;
    SetChildAlongAxis(child, axis, fromEdge, size);
}

} // namespace eng::ui
