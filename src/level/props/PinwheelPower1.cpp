/*
 * Feeds AddPower with the degrees the body turned since the last frame, whichever way it went.
 */
#include "level/props/PinwheelPower1.h"

#include <cmath>

#include "platform/math/Mathf.h"

INKFROG_REGISTER_COMPONENT(PinwheelPower1)

void PinwheelPower1::Reflect(eng::TypeBuilder<PinwheelPower1>& t) { t.Field("rb", &PinwheelPower1::rb); }

float PinwheelPower1::DeltaAngle(float from, float to) { return eng::Mathf::DeltaAngle(from, to); }

void PinwheelPower1::Start()
{
    if (rb) lastRotation = rb->rotation();
}

void PinwheelPower1::Update()
{
    if (!rb) return;
    float current = rb->rotation();
    if (current == lastRotation) return;
    // Taking the shortest turn keeps a wrap from counting as almost a full lap: 350 to 10 adds 20,
    // not 340.
    AddPower(std::fabs(DeltaAngle(lastRotation, current)));
    lastRotation = current;
}
