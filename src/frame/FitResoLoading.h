#pragma once

#include "platform/core/Reflection.h"

// Classifies the screen shape once, on the loading scene's first frame.
class FitResoLoading : public eng::Component {
    INKFROG_COMPONENT(FitResoLoading, eng::Component)
public:
    void Start() override;
};
