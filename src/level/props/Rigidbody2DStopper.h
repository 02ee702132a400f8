#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody2D.h"

// Catches a body that has fallen out of the level: once its y drops below FALL_OUT_Y the body
// stops simulating, the stopper switches itself off and raises onDisabled (the modes lose or
// restart on it), then the object is destroyed or handed back to its pool as the flags say.
// It fires once per enabling.
class Rigidbody2DStopper : public eng::Component {
    INKFROG_COMPONENT(Rigidbody2DStopper, eng::Component)
public:
    // Below the bottom edge of the play field (about -8.9).
    static constexpr float FALL_OUT_Y = -9.0f;

    static void Reflect(eng::TypeBuilder<Rigidbody2DStopper>& t);

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    eng::Event<> onDisabled;
    bool destroyOnDisabled = false;
    bool unSpawnOnDisabled = false;
    eng::Ref<eng::Rigidbody2D> rb;
};
