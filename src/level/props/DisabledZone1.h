#pragma once

#include "level/Item.h"
#include "level/props/BoardSizing.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

// A hatched zone sized from the level file; what it blocks follows from its collider and layer.
class DisabledZone1 : public Item {
    INKFROG_COMPONENT(DisabledZone1, Item)
public:
    using Data = BoardSizeData;

    static void Reflect(eng::TypeBuilder<DisabledZone1>& t);

    void Start() override;
    void OnDataUpdatedInEditor() override;
    void Deserialize(const std::string& data) override;
    std::string Serialize() override;
    // Editor reset: takes the picture and the collider of this object and sizes them.
    void Reset();
    void ApplySize();

    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    eng::Ref<eng::BoxCollider2D> boxCollider;
    Data data;
};
