#pragma once

#include "platform/ui/LayoutGroup.h"

namespace eng::ui {

// Children in cells of one size (level tiles, shop items), filling rows (startAxis Horizontal)
// or columns (Vertical) from the start corner. The number of columns is fixed, or follows from
// a fixed number of rows, or (Flexible) is as many as fit the box's width. The block of cells is
// placed in the box by the child alignment.
//
// Template fields (besides the LayoutGroup ones): "m_CellSize", "m_Spacing" ([x, y]),
// "m_StartCorner" ("UpperLeft", "UpperRight", "LowerLeft", "LowerRight"), "m_StartAxis"
// ("Horizontal", "Vertical"), "m_Constraint" ("Flexible", "FixedColumnCount", "FixedRowCount"),
// "m_ConstraintCount".
class GridLayoutGroup : public LayoutGroup {
    INKFROG_COMPONENT(GridLayoutGroup, LayoutGroup)
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    static void Reflect(TypeBuilder<GridLayoutGroup>& t);

    Vec2 cellSize() const { return m_CellSize; }
    void SetCellSize(Vec2 s) { m_CellSize = s; }
    Vec2 spacing() const { return m_Spacing; }
    void SetSpacing(Vec2 s) { m_Spacing = s; }
    void SetStartCorner(Corner c) { m_StartCorner = c; }
    void SetStartAxis(Axis a) { m_StartAxis = a; }
    void SetConstraint(Constraint c, int count = 2)
    {
        m_Constraint = c;
        m_ConstraintCount = count;
    }

    // Columns and rows used for n children in a box of the given inner width.
    void GridShape(int n, float innerWidth, int& columns, int& rows) const;

    LayoutSizes CalculateSizes(int axis) const override;
    void SetLayout(const Rect& box) override;

private:
    Vec2 m_CellSize{100.0f, 100.0f};
    Vec2 m_Spacing{};
    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;
};

} // namespace eng::ui

namespace eng {
template <>
struct FieldCodec<ui::GridLayoutGroup::Corner> {
    static void Read(ui::GridLayoutGroup::Corner& v, const Json& j, LoadContext& c);
};
template <>
struct FieldCodec<ui::GridLayoutGroup::Axis> {
    static void Read(ui::GridLayoutGroup::Axis& v, const Json& j, LoadContext& c);
};
template <>
struct FieldCodec<ui::GridLayoutGroup::Constraint> {
    static void Read(ui::GridLayoutGroup::Constraint& v, const Json& j, LoadContext& c);
};
} // namespace eng
