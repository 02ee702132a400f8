#include "level/props/PinwheelPower1.h"

#include <cmath>

INKFROG_REGISTER_COMPONENT(PinwheelPower1)

void PinwheelPower1::Reflect(eng::TypeBuilder<PinwheelPower1>& t) { t.Field("rb", &PinwheelPower1::rb); }

float PinwheelPower1::DeltaAngle(float from, float to)
{
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    else if (d <= -180.0f) d += 360.0f;
    return d;
}

void PinwheelPower1::Start()
{
    if (rb) lastRotation = rb->rotation();
}

void PinwheelPower1::Update()
{
    if (!rb) return;
    float current = rb->rotation();
    if (current == lastRotation) return;
    AddPower(std::fabs(DeltaAngle(lastRotation, current)));
    lastRotation = current;
}
