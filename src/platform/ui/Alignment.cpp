/*
 * Loads a box alignment from JSON through ReadUIEnum, pairing nine names with enumerators whose
 * row-by-row numbering AlignmentFraction splits by three into column and row.
 */
#include "platform/ui/Alignment.h"

#include "platform/ui/UIFields.h"

namespace eng {

void FieldCodec<ui::Alignment>::Read(ui::Alignment& v, const Json& j, LoadContext& c)
{
    using A = ui::Alignment;
    ReadUIEnum(v, j, c,
               {{"UpperLeft", A::UpperLeft}, {"UpperCenter", A::UpperCenter}, {"UpperRight", A::UpperRight},
                {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
                {"LowerLeft", A::LowerLeft}, {"LowerCenter", A::LowerCenter}, {"LowerRight", A::LowerRight}});
}

} // namespace eng
