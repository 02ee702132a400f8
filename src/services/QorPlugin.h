#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

// The maker's system plug-in of the phone builds. There is none on a desktop: its questions are
// logged and answered with neutral values.
class QorPlugin : public eng::Component {
    INKFROG_COMPONENT(QorPlugin, eng::Component)
public:
    static QorPlugin* Instance() { return s_Instance.Get(); }

    void Start() override;
    void OnDestroy() override;

    // Whether the app with this package name is installed: always false here.
    static bool IsAppInstalled(const std::string& packageName);

private:
    static inline eng::Ref<QorPlugin> s_Instance;
};
