#pragma once

#include "level/Item.h"
#include "level/props/BoardSizing.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

// A fixed stone board sized from the level file. It reports what lands on it (Don't Drop's
// landing board).
class BoardStatic : public Item {
    INKFROG_COMPONENT(BoardStatic, Item)
public:
    using Data = BoardSizeData;

    static void Reflect(eng::TypeBuilder<BoardStatic>& t);

    void Start() override;
    void OnDataUpdatedInEditor() override;
    void Deserialize(const std::string& data) override;
    std::string Serialize() override;
    // Editor reset: takes the picture and the collider of this object and sizes them.
    void Reset();
    void ApplySize();
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

    // Raised with the other collider's object when a collision with the board begins.
    eng::Event<eng::GameObject*> onContact;

    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    eng::Ref<eng::BoxCollider2D> boxCollider;
    Data data;
};
