#pragma once

#include <string>

#include "level/Item.h"
#include "level/LevelData.h"
#include "platform/core/Object.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

// A shape hanging on a pin. The item sits where the pin is and holds the joint; the shape is its
// first child (picture, colliders and body together). `pivot` is where the shape's centre sits
// from the pin, so the shape moves to +pivot and the joint holds the shape's point -pivot (the
// pin seen from the shape) on the item's origin.
class PinShapeBase : public Item {
    INKFROG_COMPONENT(PinShapeBase, Item)
public:
    struct Data {
        float mass = 1.0f;
        eng::Vec2 pivot{};

        static void ReadMembers(Data& d, const LevelData::Json& j);
        LevelData::OrderedJson ToJson() const;
    };

    static void Reflect(eng::TypeBuilder<PinShapeBase>& t);

    void Start() override;
    void OnDataUpdatedInEditor() override;
    void Deserialize(const std::string& data) override;
    std::string Serialize() override;
    // Editor reset: the joint of this object, the picture and body of the first child, mass 1
    // and the pin at the shape's centre.
    void Reset();
    void ApplyPin();

    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    eng::Ref<eng::AnchoredJoint2D> fixedJoint;
    eng::Ref<eng::Rigidbody2D> rb;
    Data data;
};

template <>
struct eng::FieldCodec<PinShapeBase::Data> : LevelRecordCodec<PinShapeBase::Data> {};

// The seven pinned shapes differ only in their templates.
class PinShape1 : public PinShapeBase {
    INKFROG_COMPONENT(PinShape1, PinShapeBase)
};
class PinShape2 : public PinShapeBase {
    INKFROG_COMPONENT(PinShape2, PinShapeBase)
};
class PinShape3 : public PinShapeBase {
    INKFROG_COMPONENT(PinShape3, PinShapeBase)
};
class PinShape4 : public PinShapeBase {
    INKFROG_COMPONENT(PinShape4, PinShapeBase)
};
class PinShape5 : public PinShapeBase {
    INKFROG_COMPONENT(PinShape5, PinShapeBase)
};
class PinShape6 : public PinShapeBase {
    INKFROG_COMPONENT(PinShape6, PinShapeBase)
};
class PinShape7 : public PinShapeBase {
    INKFROG_COMPONENT(PinShape7, PinShapeBase)
};
