#pragma once

#include "level/Item.h"
#include "level/props/SizedBoard.h"

// A board sized from the level file that the player taps away (its template carries
// RemoveOnTouch): it holds the candy under a spout, turns it aside or covers a frog until then.
class RemovableBoard : public SizedBoard<Item> {
    INKFROG_COMPONENT(RemovableBoard, Item)
public:
    static void Reflect(eng::TypeBuilder<RemovableBoard>& t) { ReflectSizing(t); }
};
