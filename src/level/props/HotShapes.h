#pragma once

#include "level/props/HotItem.h"

// Hot obstacles of a fixed shape: their outline is on the template, their contact report comes
// from HotItem.
class HotBallStatic1 : public HotItem {
    INKFROG_COMPONENT(HotBallStatic1, HotItem)
};
class HotLoveStatic1 : public HotItem {
    INKFROG_COMPONENT(HotLoveStatic1, HotItem)
};
class HotTriangleStatic1 : public HotItem {
    INKFROG_COMPONENT(HotTriangleStatic1, HotItem)
};
