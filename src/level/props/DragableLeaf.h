#pragma once

#include "level/Item.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/input/PointerEvents.h"
#include "platform/math/Vec.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

class Mode;

// What the catcher on the leaf offers: the Catch Them All mode hands itself over through the leaf,
// so the catcher can report the drops it catches. The mode's catcher component implements it.
class ILeafCatcher {
public:
    virtual ~ILeafCatcher() = default;
    virtual void SetMode(Mode* mode) = 0;
};

// The leaf the player slides left and right to catch candy. A drag keeps the grip point under the
// finger, moves the leaf sideways only, and stops it at MAX_X either side of the centre.
class DragableLeaf : public Item, public eng::IBeginDragHandler, public eng::IDragHandler {
    INKFROG_COMPONENT(DragableLeaf, Item)
public:
    static constexpr float MAX_X = 2.0f;

    static void Reflect(eng::TypeBuilder<DragableLeaf>& t);

    void Start() override;
    void OnBeginDrag(eng::PointerEventData& eventData) override;
    void OnDrag(eng::PointerEventData& eventData) override;

    // Hands the Catch Them All mode to the leaf's catcher.
    void SetMode(Mode* catchThemAll);

    eng::Ref<eng::GameObject> catchThemAllCollider;
    eng::Ref<eng::Camera> mainCamera;
    float zAxis = 0.0f;
    eng::Vec3 clickOffset{};
    eng::Ref<eng::Rigidbody2D> rig;
    eng::Event<> onMove;

private:
    // The world point under a screen point, at the leaf's depth.
    eng::Vec3 PointerWorld(eng::Vec2 screenPosition) const;
};
