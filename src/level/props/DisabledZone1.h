#pragma once

#include "level/Item.h"
#include "level/props/SizedBoard.h"

// A hatched zone sized from the level file; what it blocks follows from its collider and layer.
class DisabledZone1 : public SizedBoard<Item> {
    INKFROG_COMPONENT(DisabledZone1, Item)
public:
    static void Reflect(eng::TypeBuilder<DisabledZone1>& t) { ReflectSizing(t); }
};
