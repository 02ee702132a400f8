#pragma once

#include "level/props/DragableLeaf.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

class CatchThemAll;

// The catcher in the frog's mouth, on the leaf. A drop that lands on it (its centre within
// CATCH_BAND above or below the catcher's) is eaten: one point and the coins of the catch, each
// coin flying from the drop to the counter. A drop that strikes it from the side is pushed away
// towards the side it came from.
class CatchThemAllCollider : public eng::Component, public ILeafCatcher {
    INKFROG_COMPONENT(CatchThemAllCollider, eng::Component)
public:
    static constexpr float CATCH_BAND = 0.15f;
    static constexpr float SIDE_PUSH_FORCE = 5.0f;
    // Coins shown flying from one catch: every coin is paid, but a catch late in a long run pays
    // hundreds, and a coin object each would slow every frame down.
    static constexpr int MAX_FLYING_COINS = 8;

    static void Reflect(eng::TypeBuilder<CatchThemAllCollider>& t);

    void SetMode(Mode* mode) override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

    CatchThemAll* mode() const { return catchThemmAll.Get(); }

    eng::Ref<CatchThemAll> catchThemmAll;
};
