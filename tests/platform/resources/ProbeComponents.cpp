/*
 * Journals each probe's Awake with the target it could already see, and registers both probe types
 * for use by name.
 */
#include "ProbeComponents.h"

namespace probes {

std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

void Probe::Awake()
{
    eng::GameObject* target = m_Target.Get();
    Journal().push_back(gameObject().name() + ".Awake target=" + (target ? target->name() : "none"));
}

INKFROG_REGISTER_COMPONENT(Probe)
INKFROG_REGISTER_COMPONENT(LoudProbe)

} // namespace probes
