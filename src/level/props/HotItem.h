#pragma once

#include "level/Item.h"
#include "platform/core/Event.h"

namespace eng {
class GameObject;
}

// An obstacle that reports what runs into it: onContact is raised with the other collider's
// object each time a collision with this item begins. The modes decide what a touch means
// (the floor of Catch Them All ends the run when a drop lands on it).
class HotItem : public Item {
    INKFROG_COMPONENT(HotItem, Item)
public:
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

    eng::Event<eng::GameObject*> onContact;
};
