#pragma once

#include "platform/core/Reflection.h"

// Keeps its object across scene changes, from the object's first frame on.
class DontDestroy : public eng::Component {
    INKFROG_COMPONENT(DontDestroy, eng::Component)
public:
    void Start() override;
};
