#pragma once

#include "level/props/PowerGenerator.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody2D.h"

// A pinwheel on a pin that gathers power from how far candy turns it: every frame the degrees it
// turned since the last frame, in either direction, are added.
class PinwheelPower1 : public PowerGenerator {
    INKFROG_COMPONENT(PinwheelPower1, PowerGenerator)
public:
    static void Reflect(eng::TypeBuilder<PinwheelPower1>& t);

    void Start() override;
    void Update() override;

    // The shortest turn from `from` to `to` in degrees, in (-180, 180].
    static float DeltaAngle(float from, float to);

    float lastRotation = 0.0f;
    eng::Ref<eng::Rigidbody2D> rb;
};
