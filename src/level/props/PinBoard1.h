#pragma once

#include <string>

#include "level/Item.h"
#include "level/LevelData.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

// A board hanging on a pin. The item sits where the pin is; `pivot` is the pin's place on the
// board, measured from the board's centre, so the board is drawn and collides at -pivot and
// the joint holds the board's point `pivot` on the pin. The joint on the template decides how
// it hangs: a springy fixed joint swings back to rest, a hinge turns freely.
class PinBoard1 : public Item {
    INKFROG_COMPONENT(PinBoard1, Item)
public:
    struct Data {
        float mass = 1.0f;
        eng::Vec2 size{};
        eng::Vec2 pivot{};

        static void ReadMembers(Data& d, const LevelData::Json& j);
        LevelData::OrderedJson ToJson() const;
    };

    static void Reflect(eng::TypeBuilder<PinBoard1>& t);

    void Start() override;
    void OnDataUpdatedInEditor() override;
    void Deserialize(const std::string& data) override;
    std::string Serialize() override;
    // Editor reset: takes the picture, the joint and the collider of this object and starts from
    // mass 1, no size and the pin at the centre.
    void Reset();
    void ApplyPin();

    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    eng::Ref<eng::AnchoredJoint2D> fixedJoint;
    eng::Ref<eng::Rigidbody2D> rb;
    eng::Ref<eng::BoxCollider2D> boxCollider;
    Data data;
};

template <>
struct eng::FieldCodec<PinBoard1::Data> : LevelRecordCodec<PinBoard1::Data> {};
