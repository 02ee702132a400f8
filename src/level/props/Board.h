#pragma once

#include "level/Item.h"
#include "level/props/BoardSizing.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

// A loose wooden board sized from the level file; it carries the designer's label text.
class Board : public Item, public ICustomData {
    INKFROG_COMPONENT(Board, Item)
public:
    struct Data {
        eng::Vec2 size{2.0f, 0.3f};
        std::string customData;

        static void ReadMembers(Data& d, const LevelData::Json& j);
        LevelData::OrderedJson ToJson() const;
    };

    static void Reflect(eng::TypeBuilder<Board>& t);

    void Start() override;
    void OnDataUpdatedInEditor() override;
    void Deserialize(const std::string& data) override;
    std::string Serialize() override;
    // Editor reset: takes the picture and the collider of this object and sizes them.
    void Reset();
    void ApplySize();
    std::string GetCustomData() override { return data.customData; }

    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    eng::Ref<eng::BoxCollider2D> boxCollider;
    Data data;
};

template <>
struct eng::FieldCodec<Board::Data> : LevelRecordCodec<Board::Data> {};
