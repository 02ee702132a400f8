/*
 * Measures and places children along a main axis and a cross axis, chosen by the flag given at
 * construction. CalculateSizes reports the room the whole group needs; SetLayout divides up a real
 * box. Both measure through ChildSizes, so what is asked for and what is handed out follow the
 * same rules. When a controlled child is itself a group, GetLayoutSizes calls that child's
 * CalculateSizes, so measuring recurses down nested groups. Results are written straight to each
 * child's RectTransform.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(HorizontalOrVerticalLayoutGroup)
INKFROG_REGISTER_COMPONENT(HorizontalLayoutGroup)
INKFROG_REGISTER_COMPONENT(VerticalLayoutGroup)

void HorizontalOrVerticalLayoutGroup::Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t)
{
    UIField(t, "m_Spacing", &HorizontalOrVerticalLayoutGroup::m_Spacing);
    UIField(t, "m_ChildControlWidth", &HorizontalOrVerticalLayoutGroup::m_ChildControlWidth);
    UIField(t, "m_ChildControlHeight", &HorizontalOrVerticalLayoutGroup::m_ChildControlHeight);
    UIField(t, "m_ChildForceExpandWidth", &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandWidth);
    UIField(t, "m_ChildForceExpandHeight", &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandHeight);
    UIField(t, "m_ReverseArrangement", &HorizontalOrVerticalLayoutGroup::m_ReverseArrangement);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis) const
{
    LayoutSizes s;
    // A child that is not controlled gets minimum and preferred both equal to its present size, so
    // it is never asked to shrink.
    if (Controls(axis)) {
        s = GetLayoutSizes(child.gameObject(), axis);
    } else {
        Vec2 size = child.size();
        s.min = s.preferred = axis == 0 ? size.x : size.y;
    }
    // Force expand only raises the flexibility to at least 1. A child that already asks for 3
    // keeps 3, and so takes three times the share of a child raised to 1.
    if (Expands(axis)) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateSizes(int axis) const
{
    const int along = m_Vertical ? 1 : 0;
    const float pad = axis == 0 ? m_Padding.horizontal() : m_Padding.vertical();
    LayoutSizes total;
    auto children = LayoutChildren(gameObject());
    for (RectTransform* c : children) {
        LayoutSizes s = ChildSizes(*c, axis);
        // Sizes add up along the main axis, while across it the largest child decides.
        if (axis == along) {
            total.min += s.min;
            total.preferred += s.preferred;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min);
            total.preferred = std::max(total.preferred, s.preferred);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    // Spacing lies only between children: three children 10 apart add 20. The count is unsigned,
    // so subtracting 1 from an empty list would wrap to a huge number.
    if (axis == along && children.size() > 1) {
        float gaps = m_Spacing * float(children.size() - 1);
        total.min += gaps;
        total.preferred += gaps;
    }
    total.min += pad;
    total.preferred += pad;
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(const Rect& box)
{
    auto children = LayoutChildren(gameObject());
    // From here on there is at least one child, which the n - 1 below relies on.
    if (children.empty()) return;
    // Only the order of placing changes. CalculateSizes needs no such step, as its sums and
    // maximums don't depend on order.
    if (m_ReverseArrangement) std::reverse(children.begin(), children.end());
    const int along = m_Vertical ? 1 : 0;
    const Vec2 align = AlignmentFraction(m_ChildAlignment);
    const size_t n = children.size();
    std::vector<LayoutSizes> sizes(n);
    std::vector<float> size(n), slot(n);

    // Widths are written before heights are measured, so a height that depends on the width is
    // asked for with the new width in place.
    for (int axis = 0; axis < 2; ++axis) {
        const float inner = axis == 0 ? box.w - m_Padding.horizontal() : box.h - m_Padding.vertical();
        const float start = axis == 0 ? m_Padding.left : m_Padding.top;
        const float frac = axis == 0 ? align.x : align.y;
        for (size_t i = 0; i < n; ++i) sizes[i] = ChildSizes(*children[i], axis);

        if (axis == along) {
            float totalMin = 0, totalPref = 0, totalFlex = 0;
            for (auto& s : sizes) {
                totalMin += s.min;
                totalPref += s.preferred;
                totalFlex += s.flexible;
            }
            const float avail = inner - m_Spacing * float(n - 1);
            // Short of room, controlled children shrink from preferred towards minimum together;
            // with room to spare it goes to the flexible ones (to the slots of children that
            // keep their own size).
            const float extra = avail - totalPref;
            // Minimums of 50 and 50 with preferred sizes of 100 and 200 in 200 of room give (200 -
            // 100) / (300 - 100) = 0.5, so the children become 75 and 125. Below the total minimum
            // this stays 0 and the children overflow at their minimum sizes.
            const float shrink = totalPref > totalMin ? std::clamp((avail - totalMin) / (totalPref - totalMin), 0.0f, 1.0f) : 0.0f;
            float used = 0.0f;
            for (size_t i = 0; i < n; ++i) {
                const LayoutSizes& s = sizes[i];
                // With 60 to spare and flexibilities 1 and 2 the shares are 20 and 40. If nothing
                // is flexible the spare room is left for the alignment below.
                float share = extra > 0.0f && totalFlex > 0.0f ? extra * s.flexible / totalFlex : 0.0f;
                if (Controls(axis)) {
                    size[i] = extra >= 0.0f ? s.preferred + share : s.min + (s.preferred - s.min) * shrink;
                    slot[i] = size[i];
                } else {
                    size[i] = s.preferred;
                    slot[i] = s.preferred + share;
                }
                used += slot[i];
            }
            used += m_Spacing * float(n - 1);
            // Room no slot took shifts the whole run by the alignment: 300 inside, 200 used and a
            // fraction of 0.5 start it 50 in. When the children overflow, the run begins at the
            // padding edge.
            float pos = start + std::max(0.0f, inner - used) * frac;
            for (size_t i = 0; i < n; ++i) {
                // Moves a child within a slot larger than itself; for controlled children the two
                // are equal and this adds nothing.
                float at = pos + (slot[i] - size[i]) * frac;
                if (Controls(axis)) SetChildAlongAxis(*children[i], axis, at, size[i]);
                else SetChildPositionAlongAxis(*children[i], axis, at);
                pos += slot[i] + m_Spacing;
            }
        } else {
            for (size_t i = 0; i < n; ++i) {
                const LayoutSizes& s = sizes[i];
                float sz = s.preferred;
                // A flexible child fills the inner size and others stop at it, but the minimum
                // wins over both: inner 100, preferred 150 and minimum 120 give 120.
                if (Controls(axis)) sz = std::max(s.min, s.flexible > 0.0f ? inner : std::min(inner, s.preferred));
                float at = start + (inner - sz) * frac;
                if (Controls(axis)) SetChildAlongAxis(*children[i], axis, at, sz);
                else SetChildPositionAlongAxis(*children[i], axis, at);
            }
        }
    }
}

} // namespace eng::ui
