/*
 * Connects a component to its object and to the World, which does the real work: it reacts to
 * enabling and runs the routines, with the component passed along as their owner.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace eng {

Transform& Component::transform() const { return m_GameObject->transform(); }

void Component::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    // With no object attached, only the flag is kept.
    if (m_GameObject) World::Get().RefreshComponent(this);
}

bool Component::isActiveAndEnabled() const
{
    return m_Enabled && !m_Destroyed && m_GameObject && m_GameObject->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) { return World::Get().StartRoutine(this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle handle) { World::Get().StopRoutine(handle); }

void Component::StopAllRoutines() { World::Get().StopRoutinesOf(this); }

} // namespace eng
