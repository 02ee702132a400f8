/*
 * Links a screen to the manager that holds it now: LoadState and ClosePopup, registered by name,
 * forward to the manager last given to SetManager.
 */
#include "frame/GState.h"

#include "frame/GStateManager.h"
#include "platform/log/Log.h"

INKFROG_REGISTER_COMPONENT(GState)

void GState::Reflect(eng::TypeBuilder<GState>& t)
{
    t.Field("m_ShieldColor", &GState::m_ShieldColor);
    t.Method("LoadState", &GState::LoadState);
    t.Method("ClosePopup", &GState::ClosePopup);
}

// Called again when another manager finds a shared screen, which redirects its later requests.
void GState::SetManager(GStateManager* manager) { m_Manager = manager; }

const std::string& GState::stateName() const { return gameObject().name(); }

void GState::LoadState(std::string name)
{
    if (GStateManager* m = manager()) m->Load(name);
    else eng::Log::Error("GState \"", stateName(), "\": no manager to load \"", name, "\"");
}

void GState::ClosePopup()
{
    if (GStateManager* m = manager()) m->ClosePopup();
}
