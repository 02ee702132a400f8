#pragma once

#include "platform/core/Reflection.h"

// A trigger zone that gives every candy drop entering it back to the pool (the floor under a
// level, the bins beside it). Anything not tagged "Drop" passes through.
class WaterDestroyer : public eng::Component {
    INKFROG_COMPONENT(WaterDestroyer, eng::Component)
public:
    static constexpr const char* DROP_TAG = "Drop";

    void OnTriggerEnter2D(eng::Collider2D* other) override;
};
