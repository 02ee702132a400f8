#pragma once

#include "level/Item.h"
#include "level/props/SizedBoard.h"

// A board sized from the level file that the player taps away (its template carries
// RemoveOnTouch): it holds the candy at the spout, or the line on a shelf, until the tap.
class RemovableBoard : public SizedBoard<Item> {
    INKFROG_COMPONENT(RemovableBoard, Item)
public:
    static void Reflect(eng::TypeBuilder<RemovableBoard>& t) { ReflectSizing(t); }
};
