#pragma once

#include "platform/core/Event.h"
#include "platform/core/Reflection.h"

// Lets the Flip challenge hear the frog's collisions: `onCollided` when a collision begins,
// `onStick` on every physics step while one lasts.
class FlipGlass : public eng::Component {
    INKFROG_COMPONENT(FlipGlass, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<FlipGlass>& t);

    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnCollisionStay2D(const eng::Collision2D& collision) override;

    eng::Event<> onCollided;
    eng::Event<> onStick;
};
