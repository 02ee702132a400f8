#pragma once

#include "level/Item.h"

// A pinwheel that only turns; its body and pin are on the template.
class Pinwheel : public Item {
    INKFROG_COMPONENT(Pinwheel, Item)
};
