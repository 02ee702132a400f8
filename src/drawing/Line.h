#pragma once

#include <vector>

#include "platform/core/Reflection.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"

// One drawn line: a renderer drawing its points in the line's own space, and a chain of box
// colliders (one per segment, child objects) carried by the line's single rigid body. Lines and
// their segment colliders are pooled.
class Line : public eng::Component {
    INKFROG_COMPONENT(Line, eng::Component)
public:
    static constexpr float FALL_OUT_Y = -20.0f;
    static constexpr size_t INITIAL_COLLIDER_CAPACITY = 50;

    static void Reflect(eng::TypeBuilder<Line>& t);

    Line() { colliders.reserve(INITIAL_COLLIDER_CAPACITY); }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Back at the world origin, unturned and at rest, ready for a new stroke.
    void Init();
    // Gives every segment collider back to the pool (disabled, so that it stays out of the
    // physics world until a stroke takes it again).
    void ClearColliders();

    // Weak links: a collider destroyed with its scene reads as none here.
    std::vector<eng::Ref<eng::BoxCollider2D>> colliders;
    eng::Ref<eng::Rigidbody2D> rb;
    eng::Ref<eng::LineRenderer> lineRenderer;
};
