#pragma once

#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace eng::ui {

// Children in a column, top to bottom (see HorizontalOrVerticalLayoutGroup).
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    INKFROG_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace eng::ui
