#pragma once

#include "level/props/HotItem.h"
#include "level/props/BoardSizing.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

// An unseen fixed board sized from the level file that reports what touches it (the floor
// that ends a Catch Them All run).
class InvisibleHotBoardStatic : public HotItem {
    INKFROG_COMPONENT(InvisibleHotBoardStatic, HotItem)
public:
    using Data = BoardSizeData;

    static void Reflect(eng::TypeBuilder<InvisibleHotBoardStatic>& t);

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
