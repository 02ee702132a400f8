#include "level/props/Turbine1.h"

#include "platform/core/Time.h"

INKFROG_REGISTER_COMPONENT(Turbine1)

void Turbine1::Reflect(eng::TypeBuilder<Turbine1>& t)
{
    t.Field("arrow", &Turbine1::arrow);
    t.Field("data", &Turbine1::data);
}

void Turbine1::Data::ReadMembers(Data& d, const LevelData::Json& j) { LevelData::Read(j, "speed", d.speed); }

void Turbine1::Update()
{
    transform().SetRotation(transform().rotation() + data.speed * eng::Time::deltaTime);
    // The arrow is drawn for a clockwise turn; mirrored it points anticlockwise.
    if (arrow) arrow->transform().SetLocalScale(data.speed >= 0.0f ? eng::Vec2{-1.0f, 1.0f} : eng::Vec2{1.0f, 1.0f});
}

void Turbine1::LateUpdate()
{
    if (arrow) arrow->transform().SetRotation(0.0f);
}
