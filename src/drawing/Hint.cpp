/*
 * Turns a list of points into an outline with a touch box, or into a tap mark. Awake looks among
 * the children for links left empty. SetData then fills whichever parts exist, and TapPoint reads
 * the mark's position and active state back from what SetData left there.
 */
#include "drawing/Hint.h"

#include <algorithm>

#include "platform/core/GameObject.h"

INKFROG_REGISTER_COMPONENT(Hint)

void Hint::Reflect(eng::TypeBuilder<Hint>& t)
{
    t.Field("lineRenderer", &Hint::lineRenderer);
    t.Field("boxCollider", &Hint::boxCollider);
    t.Field("tapMark", &Hint::tapMark);
}

void Hint::Awake()
{
    if (!lineRenderer) lineRenderer = gameObject().GetComponentInChildren<eng::LineRenderer>(true);
    if (!boxCollider) boxCollider = gameObject().GetComponentInChildren<eng::BoxCollider2D>(true);
    if (!tapMark) tapMark = gameObject().GetComponentInChildren<eng::SpriteRenderer>(true);
}

std::optional<eng::Vec2> Hint::TapPoint() const
{
    const eng::SpriteRenderer* mark = tapMark.Get();
    if (!mark || !mark->gameObject().activeSelf()) return std::nullopt;
    return mark->transform().position() + TAP_MARK_FINGERTIP;
}

void Hint::SetData(std::span<const eng::Vec2> points)
{
    if (eng::LineRenderer* r = lineRenderer.Get()) {
        r->SetUseWorldSpace(false);
        r->SetPositionCount(int(points.size()));
        for (size_t i = 0; i < points.size(); ++i) r->SetPosition(int(i), eng::Vec3(points[i], 0.0f));
    }
    if (eng::SpriteRenderer* mark = tapMark.Get()) {
        const bool tap = points.size() == 1;
        mark->gameObject().SetActive(tap);
        // The picture is shifted so that its fingertip, not its centre, lands on the point: a tap
        // at (1, 1) puts the centre at (1.16, 0.45). TapPoint adds the offset back.
        if (tap) mark->transform().SetLocalPosition(points[0] - TAP_MARK_FINGERTIP);
    }
    // Without points there is no box to fit and points[0] would be out of range; the old box
    // stays.
    if (points.empty()) return;
    eng::Vec2 lo = points[0], hi = points[0];
    for (eng::Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    if (eng::BoxCollider2D* box = boxCollider.Get()) {
        // A straight stroke has no height; the margin keeps its touch area crossable.
        box->SetOffset((lo + hi) * 0.5f);
        // A flat stroke 2 long gets a box of 2.1 by 0.1, a tap one of 0.1 by 0.1.
        box->SetSize({std::max(MIN_TOUCH_SIZE, hi.x - lo.x + TOUCH_MARGIN), std::max(MIN_TOUCH_SIZE, hi.y - lo.y + TOUCH_MARGIN)});
    }
}
