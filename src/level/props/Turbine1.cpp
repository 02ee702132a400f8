#include "level/props/Turbine1.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

INKFROG_REGISTER_COMPONENT(Turbine1)

void Turbine1::Reflect(eng::TypeBuilder<Turbine1>& t)
{
    t.Field("arrow", &Turbine1::arrow);
    t.Field("data", &Turbine1::data);
}

namespace {
// Faster than this the blades pass through a drop in one physics step instead of pushing it.
constexpr float MAX_SPEED = 720.0f; // degrees per second
} // namespace

void Turbine1::Data::ReadMembers(Data& d, const LevelData::Json& j)
{
    LevelData::ReadInRange(j, "speed", d.speed, -MAX_SPEED, MAX_SPEED);
}

LevelData::OrderedJson Turbine1::Data::ToJson() const
{
    LevelData::OrderedJson j;
    j["speed"] = LevelData::FloatValue(speed);
    return j;
}

void Turbine1::Deserialize(const std::string& text) { LevelData::ReadRecord(text, data, /*emptyAllowed=*/true); }

std::string Turbine1::Serialize() { return LevelData::Write(data.ToJson()); }

void Turbine1::Start()
{
    body = gameObject().GetComponent<eng::Rigidbody2D>();
    if (body) body->SetAngularVelocity(data.speed);
}

void Turbine1::Update()
{
    // Turned through its body's angular velocity rather than by setting its angle, so the blades'
    // surfaces really move and throw the candy they strike instead of only pushing it out of the way.
    if (body) body->SetAngularVelocity(data.speed);
    else transform().SetRotation(transform().rotation() + data.speed * eng::Time::deltaTime);
    // The arrow is drawn for a clockwise turn; mirrored it points anticlockwise.
    if (arrow) arrow->transform().SetLocalScale(data.speed >= 0.0f ? eng::Vec2{-1.0f, 1.0f} : eng::Vec2{1.0f, 1.0f});
}

void Turbine1::LateUpdate()
{
    if (arrow) arrow->transform().SetRotation(0.0f);
}
