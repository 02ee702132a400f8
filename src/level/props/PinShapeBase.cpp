/*
 * Hangs a shape on a pin from a level record of mass and pivot, for the base type and the seven
 * numbered shapes. The joint sits on the item but the picture and body on its first child, so
 * Reset looks in both places. Deserialize only stores the record; ApplyPin, reached from Start,
 * editor updates and Reset, puts it on the joint, body and child.
 */
#include "level/props/PinShapeBase.h"

#include "platform/core/GameObject.h"

INKFROG_REGISTER_COMPONENT(PinShapeBase)
INKFROG_REGISTER_COMPONENT(PinShape1)
INKFROG_REGISTER_COMPONENT(PinShape2)
INKFROG_REGISTER_COMPONENT(PinShape3)
INKFROG_REGISTER_COMPONENT(PinShape4)
INKFROG_REGISTER_COMPONENT(PinShape5)
INKFROG_REGISTER_COMPONENT(PinShape6)
INKFROG_REGISTER_COMPONENT(PinShape7)

void PinShapeBase::Reflect(eng::TypeBuilder<PinShapeBase>& t)
{
    t.Field("spriteRenderer", &PinShapeBase::spriteRenderer);
    t.Field("fixedJoint", &PinShapeBase::fixedJoint);
    t.Field("rb", &PinShapeBase::rb);
    t.Field("data", &PinShapeBase::data);
}

void PinShapeBase::Data::ReadMembers(Data& d, const LevelData::Json& j)
{
    LevelData::ReadInRange(j, "mass", d.mass, 0.0f, LevelData::MAX_MASS);
    LevelData::ReadInRange(j, "pivot", d.pivot, LevelData::MAX_SIZE);
}

LevelData::OrderedJson PinShapeBase::Data::ToJson() const
{
    LevelData::OrderedJson j;
    j["mass"] = LevelData::FloatValue(mass);
    j["pivot"] = LevelData::Vec2Value(pivot);
    return j;
}

void PinShapeBase::Start() { ApplyPin(); }
void PinShapeBase::OnDataUpdatedInEditor() { ApplyPin(); }

void PinShapeBase::ApplyPin()
{
    if (!spriteRenderer || !fixedJoint || !rb) return;
    // The shape's centre goes to +pivot, so the pin is at -pivot in the shape's own space:
    // anchoring the shape there keeps it turning about the item's origin.
    fixedJoint->SetConnectedAnchor(-data.pivot);
    rb->SetMass(data.mass);
    // This moves the child, not the item, so the pin stays put. The sign is the opposite of
    // PinBoard1's: pivot (0, -1) puts the centre at (0, -1) and the anchor at (0, 1) on the shape,
    // and -1 + 1 = 0 is the item's origin.
    spriteRenderer->transform().SetLocalPosition(data.pivot);
}

void PinShapeBase::Reset()
{
    fixedJoint = gameObject().GetComponent<eng::AnchoredJoint2D>();
    // Without a child the picture and body references keep what they had, and ApplyPin does
    // nothing if either is empty.
    if (transform().childCount() > 0) {
        eng::GameObject& child = transform().GetChild(0)->gameObject();
        spriteRenderer = child.GetComponent<eng::SpriteRenderer>();
        rb = child.GetComponent<eng::Rigidbody2D>();
    }
    data = Data{};
    ApplyPin();
}

void PinShapeBase::Deserialize(const std::string& text)
{
    auto record = LevelData::ParseRecord(text, /*emptyAllowed=*/false);
    // The copy keeps a pivot that fails to read from leaving only the new mass in data.
    Data d = data;
    Data::ReadMembers(d, *record);
    data = d;
}

std::string PinShapeBase::Serialize() { return LevelData::Write(data.ToJson()); }
