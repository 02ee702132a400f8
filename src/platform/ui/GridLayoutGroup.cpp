/*
 * Arranges an object's layout children in a grid of equal cells and reports how much room that
 * grid asks for. GridShape settles the columns and rows for both jobs: CalculateSizes turns them
 * into a minimum and preferred size, and SetLayout turns them into a position for each child. The
 * height depends on the element's current width, so the width has to be settled before axis 1 is
 * measured.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace eng::ui {

INKFROG_REGISTER_COMPONENT(GridLayoutGroup)

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& t)
{
    UIField(t, "m_CellSize", &GridLayoutGroup::m_CellSize);
    UIField(t, "m_Spacing", &GridLayoutGroup::m_Spacing);
    UIField(t, "m_StartCorner", &GridLayoutGroup::m_StartCorner);
    UIField(t, "m_StartAxis", &GridLayoutGroup::m_StartAxis);
    UIField(t, "m_Constraint", &GridLayoutGroup::m_Constraint);
    UIField(t, "m_ConstraintCount", &GridLayoutGroup::m_ConstraintCount);
}

void GridLayoutGroup::GridShape(int n, float innerWidth, int& columns, int& rows) const
{
    // At least 1, since the count is used as a divisor below.
    const int count = std::max(1, m_ConstraintCount);
    switch (m_Constraint) {
    case Constraint::FixedColumnCount:
        columns = count;
        break;
    case Constraint::FixedRowCount:
        // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        columns = std::max(1, (n + count - 1) / count);
        break;
    case Constraint::Flexible: {
        float step = m_CellSize.x + m_Spacing.x;
        // A row has one gap fewer than cells, so one spacing is added before dividing: width 320
        // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps float rounding
        // from losing a column that fits exactly. A step of zero or less would make the division
        // meaningless, so everything goes in one row.
        columns = step > 0.0f ? int(std::floor((innerWidth + m_Spacing.x + 0.001f) / step)) : n;
        columns = std::clamp(columns, 1, std::max(1, n));
        break;
    }
    }
    rows = n > 0 ? (n + columns - 1) / columns : 0;
    if (m_Constraint == Constraint::FixedRowCount) rows = std::min(rows, count);
}

LayoutSizes GridLayoutGroup::CalculateSizes(int axis) const
{
    const int n = int(LayoutChildren(gameObject()).size());
    LayoutSizes s;
    if (axis == 0) {
        int columns = 1, rows = 0;
        // No width is known yet, so a flexible grid asks for a roughly square shape: 7 children
        // give 3 columns.
        if (m_Constraint == Constraint::Flexible) columns = std::max(1, int(std::ceil(std::sqrt(float(n)))));
        else GridShape(n, 0.0f, columns, rows);
        // Columns that no child reaches take no room: 2 children under a fixed count of 4 ask for
        // 2.
        columns = std::min(columns, std::max(1, n));
        // A flexible grid can wrap down to a single column, so one cell is its minimum; a fixed
        // shape cannot shrink.
        s.min = m_Padding.horizontal() + (m_Constraint == Constraint::Flexible ? m_CellSize.x : columns * (m_CellSize.x + m_Spacing.x) - m_Spacing.x);
        s.preferred = m_Padding.horizontal() + columns * (m_CellSize.x + m_Spacing.x) - m_Spacing.x;
    } else {
        // Rows follow from the columns that fit the current width.
        float width = 0.0f;
        if (auto* rt = gameObject().GetComponent<RectTransform>()) width = rt->size().x;
        int columns = 1, rows = 0;
        GridShape(n, width - m_Padding.horizontal(), columns, rows);
        // With no rows the spacing must not be subtracted, or an empty grid would ask for less
        // than its padding.
        s.min = s.preferred = m_Padding.vertical() + (rows > 0 ? rows * (m_CellSize.y + m_Spacing.y) - m_Spacing.y : 0.0f);
    }
    return s;
}

void GridLayoutGroup::SetLayout(const Rect& box)
{
    auto children = LayoutChildren(gameObject());
    const int n = int(children.size());
    // Also guards the clamp below, whose upper bound n must not fall under 1.
    if (n == 0) return;
    const float innerW = box.w - m_Padding.horizontal(), innerH = box.h - m_Padding.vertical();
    int columns = 1, rows = 1;
    GridShape(n, innerW, columns, rows);
    if (m_StartAxis == Axis::Vertical && m_Constraint == Constraint::Flexible) {
        // Filling columns first: as many rows as fit the height.
        float step = m_CellSize.y + m_Spacing.y;
        // Same fit as for columns, along the height: inner height 210, cells of 100 and gaps of 10
        // give 2 rows, so 5 children take 3 columns.
        rows = step > 0.0f ? std::clamp(int(std::floor((innerH + m_Spacing.y + 0.001f) / step)), 1, n) : n;
        columns = (n + rows - 1) / rows;
    }
    const int cellsX = std::min(columns, n), cellsY = std::max(1, rows);
    const Vec2 block{cellsX * (m_CellSize.x + m_Spacing.x) - m_Spacing.x, cellsY * (m_CellSize.y + m_Spacing.y) - m_Spacing.y};
    const Vec2 align = AlignmentFraction(m_ChildAlignment);
    // The leftover space is shared out by the alignment fraction: 400 inside with a block of 320
    // and a fraction of 0.5 starts 40 past the padding. A block larger than the box makes the
    // leftover negative and sticks out.
    const float startX = m_Padding.left + (innerW - block.x) * align.x;
    const float startY = m_Padding.top + (innerH - block.y) * align.y;
    const bool fromRight = m_StartCorner == Corner::UpperRight || m_StartCorner == Corner::LowerRight;
    const bool fromBottom = m_StartCorner == Corner::LowerLeft || m_StartCorner == Corner::LowerRight;

    for (int i = 0; i < n; ++i) {
        int x, y;
        if (m_StartAxis == Axis::Horizontal) {
            x = i % columns;
            y = i / columns;
        } else {
            // Columns fill first: with 2 rows, child 4 lands at x = 2, y = 0.
            x = i / cellsY;
            y = i % cellsY;
        }
        // Mirroring the index keeps the fill order but starts it from the other side, so a partly
        // filled row hugs the right edge.
        if (fromRight) x = cellsX - 1 - x;
        if (fromBottom) y = cellsY - 1 - y;
        SetChildAlongAxis(*children[size_t(i)], 0, startX + x * (m_CellSize.x + m_Spacing.x), m_CellSize.x);
        SetChildAlongAxis(*children[size_t(i)], 1, startY + y * (m_CellSize.y + m_Spacing.y), m_CellSize.y);
    }
}

} // namespace eng::ui

namespace eng {

void FieldCodec<ui::GridLayoutGroup::Corner>::Read(ui::GridLayoutGroup::Corner& v, const Json& j, LoadContext& c)
{
    using C = ui::GridLayoutGroup::Corner;
    ReadUIEnum(v, j, c, {{"UpperLeft", C::UpperLeft}, {"UpperRight", C::UpperRight}, {"LowerLeft", C::LowerLeft}, {"LowerRight", C::LowerRight}});
}

void FieldCodec<ui::GridLayoutGroup::Axis>::Read(ui::GridLayoutGroup::Axis& v, const Json& j, LoadContext& c)
{
    using A = ui::GridLayoutGroup::Axis;
    ReadUIEnum(v, j, c, {{"Horizontal", A::Horizontal}, {"Vertical", A::Vertical}});
}

void FieldCodec<ui::GridLayoutGroup::Constraint>::Read(ui::GridLayoutGroup::Constraint& v, const Json& j, LoadContext& c)
{
    using K = ui::GridLayoutGroup::Constraint;
    // A new mode needs an entry here and a case in GridShape, whose switch has no default and
    // would leave columns at whatever the caller passed in.
    ReadUIEnum(v, j, c, {{"Flexible", K::Flexible}, {"FixedColumnCount", K::FixedColumnCount}, {"FixedRowCount", K::FixedRowCount}});
}

} // namespace eng
