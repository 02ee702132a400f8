#pragma once

#include "platform/core/Reflection.h"
#include "platform/math/Vec.h"

namespace eng::ui {

// Where something sits inside a box: text in its element, children in a layout group.
enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// 0..1 across the box from the left and from the top ((0, 0) upper left, (1, 1) lower right).
inline Vec2 AlignmentFraction(Alignment a)
{
    int i = int(a);
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}

} // namespace eng::ui

namespace eng {
// "UpperLeft" ... "LowerRight", or the number 0..8.
template <>
struct FieldCodec<ui::Alignment> {
    static void Read(ui::Alignment& v, const Json& j, LoadContext& c);
};
} // namespace eng
