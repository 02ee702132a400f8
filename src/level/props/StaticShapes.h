#pragma once

#include "level/Item.h"

// Fixed shapes whose picture, collider and layer are all on their templates; the classes only
// name the kinds that level files list.
class BallStatic1 : public Item {
    INKFROG_COMPONENT(BallStatic1, Item)
};
class BallStatic2 : public Item {
    INKFROG_COMPONENT(BallStatic2, Item)
};
class BallStatic3 : public Item {
    INKFROG_COMPONENT(BallStatic3, Item)
};
class ShapeStatic1 : public Item {
    INKFROG_COMPONENT(ShapeStatic1, Item)
};
class ShapeStatic2 : public Item {
    INKFROG_COMPONENT(ShapeStatic2, Item)
};
class ShapeStatic3 : public Item {
    INKFROG_COMPONENT(ShapeStatic3, Item)
};
class ShapeStatic4 : public Item {
    INKFROG_COMPONENT(ShapeStatic4, Item)
};
class TriangleStatic1 : public Item {
    INKFROG_COMPONENT(TriangleStatic1, Item)
};
class TriangleStatic2 : public Item {
    INKFROG_COMPONENT(TriangleStatic2, Item)
};
class LidStatic : public Item {
    INKFROG_COMPONENT(LidStatic, Item)
};
