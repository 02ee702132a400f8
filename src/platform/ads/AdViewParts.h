/*
 * Builds interface objects from code: Element makes an object with a fixed-size rectangle, Box
 * puts a coloured image on such an element, and Label makes bold text that fills its parent. Each
 * call creates a new object under the given parent and returns the added component, so the caller
 * can adjust it further.
 */
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Small builders for the advert views, which are made in code: the service must work in any
// scene, with no template of the game's.
namespace eng::adview {

inline ui::RectTransform* Element(GameObject*& out, Transform* parent, const std::string& name, Vec2 anchor,
                                  Vec2 pivot, Vec2 position, Vec2 size)
{
    out = GameObject::Create(name, parent);
    auto* rt = out->AddComponent<ui::RectTransform>();
    // Both anchors share one point, so the size delta is the element's actual size, whatever the
    // parent measures.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

inline ui::Image* Box(Transform* parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size,
                      Color color, float cornerRadius, bool raycast = false)
{
    GameObject* o = nullptr;
    Element(o, parent, name, anchor, pivot, position, size);
    auto* image = o->AddComponent<ui::Image>();
    image->SetColor(color);
    image->SetCornerRadius(cornerRadius);
    image->SetRaycastTarget(raycast);
    return image;
}

inline ui::Text* Label(Transform* parent, const std::string& name, const std::string& text, int fontSize, Color color,
                       ui::Alignment alignment = ui::Alignment::MiddleCenter)
{
    GameObject* o = GameObject::Create(name, parent);
    // Takes no size of its own: it stretches over the parent, and the alignment places the text
    // within that area.
    o->AddComponent<ui::RectTransform>()->Stretch();
    auto* label = o->AddComponent<ui::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetBold(true);
    return label;
}

} // namespace eng::adview
