/*
 * Resizes an element to fit its content, separately per axis, with the wanted size coming from the
 * layout utilities and the result written to the element's RectTransform. An axis left
 * Unconstrained keeps the size it has, and an object without a RectTransform is left alone.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFields.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(ContentSizeFitter)

void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& t)
{
    UIField(t, "m_HorizontalFit", &ContentSizeFitter::m_HorizontalFit);
    UIField(t, "m_VerticalFit", &ContentSizeFitter::m_VerticalFit);
}

void ContentSizeFitter::Apply()
{
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    // Width first: a grid's height depends on how many columns its width holds.
    if (m_HorizontalFit != Fit::Unconstrained) {
        LayoutSizes s = GetLayoutSizes(gameObject(), 0);
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, m_HorizontalFit == Fit::MinSize ? s.min : s.preferred);
    }
    if (m_VerticalFit != Fit::Unconstrained) {
        // Measured afresh rather than together with the width: GridLayoutGroup reads the element's
        // current width to count its rows, so sizes taken before the horizontal step would give
        // the height for the old width.
        LayoutSizes s = GetLayoutSizes(gameObject(), 1);
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, m_VerticalFit == Fit::MinSize ? s.min : s.preferred);
    }
}

} // namespace eng::ui

namespace eng {

void FieldCodec<ui::ContentSizeFitter::Fit>::Read(ui::ContentSizeFitter::Fit& v, const Json& j, LoadContext& c)
{
    using F = ui::ContentSizeFitter::Fit;
    ReadUIEnum(v, j, c, {{"Unconstrained", F::Unconstrained}, {"MinSize", F::MinSize}, {"PreferredSize", F::PreferredSize}});
}

} // namespace eng
