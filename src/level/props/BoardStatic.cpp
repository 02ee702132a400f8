/*
 * Passes the start of a collision to the onContact listeners, provided it names an object.
 */
#include "level/props/BoardStatic.h"

#include "platform/physics/PhysicsTypes.h"

INKFROG_REGISTER_COMPONENT(BoardStatic)

void BoardStatic::OnCollisionEnter2D(const eng::Collision2D& collision)
{
    if (collision.gameObject) onContact.Invoke(collision.gameObject);
}
