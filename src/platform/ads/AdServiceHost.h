#pragma once

#include "platform/core/Reflection.h"

namespace eng {

// The service's own scene object: it survives scene changes, carries the advert views and
// advances the service's loads once a frame in real time.
class AdServiceHost : public Component {
    INKFROG_COMPONENT(AdServiceHost, Component)
public:
    void Update() override;
};

} // namespace eng
