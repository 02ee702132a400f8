#pragma once

#include "level/props/HotItem.h"
#include "level/props/SizedBoard.h"

// A glowing fixed board sized from the level file that reports what touches it.
class HotBoardStatic : public SizedBoard<HotItem> {
    INKFROG_COMPONENT(HotBoardStatic, HotItem)
public:
    static void Reflect(eng::TypeBuilder<HotBoardStatic>& t) { ReflectSizing(t); }
};

// An unseen fixed board sized from the level file that reports what touches it (the floor
// that ends a Catch Them All run).
class InvisibleHotBoardStatic : public SizedBoard<HotItem> {
    INKFROG_COMPONENT(InvisibleHotBoardStatic, HotItem)
public:
    static void Reflect(eng::TypeBuilder<InvisibleHotBoardStatic>& t) { ReflectSizing(t); }
};
