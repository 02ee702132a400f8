/*
 * Switches the object's body to kinematic in Awake and to dynamic in Simulate, skipping both
 * without a body.
 */
#include "level/SleepStart.h"

INKFROG_REGISTER_COMPONENT(SleepStart)

void SleepStart::Awake()
{
    m_Body = gameObject().GetComponent<eng::Rigidbody2D>();
    if (m_Body) m_Body->SetBodyType(eng::RigidbodyType2D::Kinematic);
}

void SleepStart::Simulate()
{
    if (m_Body) m_Body->SetBodyType(eng::RigidbodyType2D::Dynamic);
}
