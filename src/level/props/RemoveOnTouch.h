#pragma once

#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vec.h"

// Lets the player tap an object out of the level: on the frame the finger goes down, the
// collider under it is looked up, and when it belongs to this object the object is destroyed
// and onRemoved is raised. Modes add it to the items the player may clear away.
class RemoveOnTouch : public eng::Component {
    INKFROG_COMPONENT(RemoveOnTouch, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<RemoveOnTouch>& t);
    // The piece the player taps away that lies under this world point, if any.
    static RemoveOnTouch* Under(eng::Vec2 point);
    static bool IsUnder(eng::Vec2 point) { return Under(point) != nullptr; }

    void Update() override;
    void OnDestroy() override;

    eng::Event<> onRemoved;

private:
    bool m_Removed = false; // a tapped object is gone for good, even before the frame ends
};
