/*
 * Turns the start of a collision into an onContact event, skipping collisions without an object.
 */
#include "level/props/HotItem.h"

#include "platform/physics/PhysicsTypes.h"

INKFROG_REGISTER_COMPONENT(HotItem)

void HotItem::OnCollisionEnter2D(const eng::Collision2D& collision)
{
    if (collision.gameObject) onContact.Invoke(collision.gameObject);
}
