#pragma once

#include "level/Item.h"
#include "platform/core/Reflection.h"

// A trigger that gives every candy drop entering it back to the pool: the purple hole a level
// places, or a zone a mode scales to the floor under its level. Anything not tagged "Drop"
// passes through, and lines are drawn over it freely (queries skip triggers).
class WaterDestroyer : public Item {
    INKFROG_COMPONENT(WaterDestroyer, Item)
public:
    static constexpr const char* DROP_TAG = "Drop";

    void OnTriggerEnter2D(eng::Collider2D* other) override;
};
