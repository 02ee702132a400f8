#pragma once

#include "level/Item.h"
#include "level/props/SizedBoard.h"
#include "platform/core/Event.h"

// A fixed stone board sized from the level file. It reports what lands on it (Don't Drop's
// landing board).
class BoardStatic : public SizedBoard<Item> {
    INKFROG_COMPONENT(BoardStatic, Item)
public:
    static void Reflect(eng::TypeBuilder<BoardStatic>& t) { ReflectSizing(t); }
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

    // Raised with the other collider's object when a collision with the board begins.
    eng::Event<eng::GameObject*> onContact;
};
