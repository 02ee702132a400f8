#pragma once

#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody2D.h"

// Keeps the body on its object still until the simulation starts: kinematic from creation,
// dynamic again on Simulate() (called by the level controller when the simulation starts).
class SleepStart : public eng::Component {
    INKFROG_COMPONENT(SleepStart, eng::Component)
public:
    void Awake() override;
    void Simulate();

    eng::Rigidbody2D* body() const { return m_Body.Get(); }

private:
    eng::Ref<eng::Rigidbody2D> m_Body;
};
