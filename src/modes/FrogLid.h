#pragma once

#include "platform/math/Vec.h"

class Glass;
class LidStatic;
namespace eng {
class Transform;
}

// The lid that the challenges without drawing put on the frog in place of its hat, and that falls
// off when the frog tips over.
struct FrogLid {
    static constexpr const char* TEMPLATE = "Items/LidStatic";
    static constexpr eng::Vec2 POSITION{0.0f, 0.86f}; // on the frog's head, in the frog's own space
    static constexpr float MASS = 0.1f;

    // Puts a lid on the frog's head and hides its hat; a skin with a hat lends the lid its
    // picture, so the player's frog looks like itself. Null (with the error logged) when the lid
    // template cannot be made.
    static LidStatic* PutOn(Glass& frog);
    // The lid is gone from a frog that wears one, and so is the hat of one that does not.
    static void HideHat(Glass& frog);
    // The lid becomes a loose body of the level, leaving with `velocity` (a tipping frog's own
    // speed, so the lid slides off rather than stopping in the air).
    static void KnockOff(LidStatic& lid, eng::Transform* levelRoot, eng::Vec2 velocity);
};
