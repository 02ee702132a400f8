#pragma once

#include <string>
#include <vector>

#include "level/Item.h"
#include "level/LevelData.h"
#include "platform/core/Object.h"
#include "platform/math/Vec.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

class PowerGenerator;

// A gate board that stays shut until the level's power props (pinwheels the candy spins) have
// gathered the power they ask for, then slides by `travel` and stays open. Every generator in the
// level must be full, as every frog must: a level with two pinwheels needs both turned.
class PowerGate : public Item {
    INKFROG_COMPONENT(PowerGate, Item)
public:
    struct Data {
        eng::Vec2 size{2.0f, 0.3f};  // world units
        eng::Vec2 travel{0.0f, 2.0f}; // world units, from the shut place to the open one

        static void ReadMembers(Data& d, const LevelData::Json& j);
        LevelData::OrderedJson ToJson() const;
    };

    // How fast the gate slides open, in world units per second.
    static constexpr float OPENING_SPEED = 2.5f;

    static void Reflect(eng::TypeBuilder<PowerGate>& t);

    void Start() override;
    void FixedUpdate() override;
    void OnDataUpdatedInEditor() override { ApplySize(); }
    void Deserialize(const std::string& text) override;
    std::string Serialize() override;

    // True once every generator has its power; a level without one never opens its gate.
    bool Powered() const;
    bool Opening() const { return opening; }

    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    eng::Ref<eng::BoxCollider2D> boxCollider;
    eng::Ref<eng::Rigidbody2D> rb;
    Data data;

private:
    void ApplySize();

    std::vector<eng::Ref<PowerGenerator>> generators;
    eng::Vec2 shutPosition{};
    bool opening = false;
};

template <>
struct eng::FieldCodec<PowerGate::Data> : LevelRecordCodec<PowerGate::Data> {};
