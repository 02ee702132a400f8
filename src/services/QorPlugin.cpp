/*
 * Registers itself as the instance in Start, releases it in OnDestroy, and answers the
 * installed-app question with a logged false.
 */
#include "services/QorPlugin.h"

#include "platform/log/Log.h"

INKFROG_REGISTER_COMPONENT(QorPlugin)

void QorPlugin::Start() { s_Instance = this; }

void QorPlugin::OnDestroy()
{
    if (s_Instance.Get() == this) s_Instance.Reset();
}

bool QorPlugin::IsAppInstalled(const std::string& packageName)
{
    eng::Log::Warning("QorPlugin: IsAppInstalled(", packageName, ") is not supported on this platform");
    return false;
}
