/*
 * Hangs a sized board on a pin from a level record of mass, size and pivot. Deserialize only
 * stores the record. ApplyPin, run by Start, editor updates and Reset, carries it over to the
 * picture, collider, joint and body.
 */
#include "level/props/PinBoard1.h"

#include "platform/core/GameObject.h"

INKFROG_REGISTER_COMPONENT(PinBoard1)

void PinBoard1::Reflect(eng::TypeBuilder<PinBoard1>& t)
{
    t.Field("spriteRenderer", &PinBoard1::spriteRenderer);
    t.Field("fixedJoint", &PinBoard1::fixedJoint);
    t.Field("rb", &PinBoard1::rb);
    t.Field("boxCollider", &PinBoard1::boxCollider);
    t.Field("data", &PinBoard1::data);
}

void PinBoard1::Data::ReadMembers(Data& d, const LevelData::Json& j)
{
    LevelData::ReadInRange(j, "mass", d.mass, 0.0f, LevelData::MAX_MASS);
    LevelData::ReadSize(j, "size", d.size);
    LevelData::ReadInRange(j, "pivot", d.pivot, LevelData::MAX_SIZE);
}

LevelData::OrderedJson PinBoard1::Data::ToJson() const
{
    LevelData::OrderedJson j;
    j["mass"] = LevelData::FloatValue(mass);
    j["size"] = LevelData::Vec2Value(size);
    j["pivot"] = LevelData::Vec2Value(pivot);
    return j;
}

void PinBoard1::Start() { ApplyPin(); }
void PinBoard1::OnDataUpdatedInEditor() { ApplyPin(); }

void PinBoard1::ApplyPin()
{
    // All four parts must be there before the first one is changed, so a board is never sized
    // without also being pinned.
    if (!spriteRenderer || !fixedJoint || !rb || !boxCollider) return;
    spriteRenderer->SetSize(data.size);
    boxCollider->SetSize(data.size);
    fixedJoint->SetConnectedAnchor(data.pivot);
    rb->SetMass(data.mass);
    // Moving the board against the anchor keeps the pinned point on the item's origin: pivot (0.5,
    // 0) puts the centre at (-0.5, 0), and -0.5 + 0.5 = 0.
    spriteRenderer->transform().SetLocalPosition(-data.pivot);
}

void PinBoard1::Reset()
{
    spriteRenderer = gameObject().GetComponent<eng::SpriteRenderer>();
    fixedJoint = gameObject().GetComponent<eng::AnchoredJoint2D>();
    boxCollider = gameObject().GetComponent<eng::BoxCollider2D>();
    data = Data{};
    ApplyPin();
}

void PinBoard1::Deserialize(const std::string& text)
{
    auto record = LevelData::ParseRecord(text, /*emptyAllowed=*/false);
    // Pivot is read last; the copy keeps a failure there from leaving the new mass and size beside
    // the old pivot.
    Data d = data;
    Data::ReadMembers(d, *record);
    data = d;
}

std::string PinBoard1::Serialize() { return LevelData::Write(data.ToJson()); }
