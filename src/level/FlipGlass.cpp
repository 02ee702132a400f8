/*
 * Forwards the physics callbacks for a collision's start and its continuation to two events,
 * skipping collisions that carry no collider.
 */
#include "level/FlipGlass.h"

#include "platform/physics/PhysicsTypes.h"

INKFROG_REGISTER_COMPONENT(FlipGlass)

void FlipGlass::Reflect(eng::TypeBuilder<FlipGlass>& t)
{
    t.Field("onCollided", &FlipGlass::onCollided);
    t.Field("onStick", &FlipGlass::onStick);
}

void FlipGlass::OnCollisionEnter2D(const eng::Collision2D& collision)
{
    if (collision.collider) onCollided.Invoke();
}

void FlipGlass::OnCollisionStay2D(const eng::Collision2D& collision)
{
    if (collision.collider) onStick.Invoke();
}
