/*
 * Marks its own object in Start to survive scene loads.
 */
#include "frame/DontDestroy.h"

#include "platform/core/World.h"

INKFROG_REGISTER_COMPONENT(DontDestroy)

void DontDestroy::Start() { eng::DontDestroyOnLoad(&gameObject()); }
