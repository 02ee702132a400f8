/*
 * Holds the fixed table of item kinds and gives it out whole, as a span, or one entry at a time by
 * name. The table is constant and lives as long as the program, so the span and the pointers stay
 * valid and no setup call is needed first.
 */
#include "level/ItemKinds.h"

namespace {

// The columns follow the members of ItemKind: name, hasData, emptyTextAllowed. The fourth is left
// to its default of true except for Label, which sets it to false.
constexpr ItemKind kKinds[] = {
    {"Metadata", true, false},
    {"Pipe", true, false},
    {"Glass", true, true},
    // Sized boards.
    {"Board", true, false},
    {"BoardStatic", true, false},
    {"HotBoardStatic", true, false},
    {"InvisibleHotBoardStatic", true, false},
    {"DisabledZone1", true, false},
    {"RemovableBoard", true, false},
    // Pinned pieces.
    {"PinBoard1", true, false},
    {"PinShape1", true, false},
    {"PinShape2", true, false},
    {"PinShape3", true, false},
    {"PinShape4", true, false},
    {"PinShape5", true, false},
    {"PinShape6", true, false},
    {"PinShape7", true, false},
    // Labelled shapes.
    {"Ball1", true, true},
    {"Ball2", true, true},
    {"Triangle1", true, true},
    // Powered props.
    {"PinwheelPower1", true, false},
    {"Pinwheel", false, false},
    {"LightBulb", false, false},
    {"Turbine1", true, true},
    {"PowerGate", true, false},
    // Static shapes.
    {"BallStatic1", false, false},
    {"BallStatic2", false, false},
    {"BallStatic3", false, false},
    {"ShapeStatic1", false, false},
    {"ShapeStatic2", false, false},
    {"ShapeStatic3", false, false},
    {"ShapeStatic4", false, false},
    {"TriangleStatic1", false, false},
    {"TriangleStatic2", false, false},
    {"LidStatic", false, false},
    // Hot shapes.
    {"HotBallStatic1", false, false},
    {"HotLoveStatic1", false, false},
    {"HotTriangleStatic1", false, false},
    {"DragableLeaf", false, false},
    {"WaterDestroyer", false, false},
    {"Label", false, false, false},
};

} // namespace

std::span<const ItemKind> ItemKinds::All() { return kKinds; }

// A linear search by content, with case and spaces counting: "ball1" gives null where "Ball1" is
// found.
const ItemKind* ItemKinds::Find(std::string_view name)
{
    for (const ItemKind& k : kKinds)
        if (name == k.name) return &k;
    return nullptr;
}
