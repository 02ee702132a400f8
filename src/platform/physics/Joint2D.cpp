/*
 * Ties the life of a Box2D joint to a component. Enabling registers the component with Physics2D
 * and tries to build the joint; while a body is missing the attempt fails without harm and is
 * repeated before each step. After a step CheckBreak reads the reaction and may end the joint for
 * good. Settings baked into the joint are changed by destroying and building it again, and the
 * anchored variant converts anchors between object space and Box2D body space.
 */
#include "platform/physics/Joint2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace eng {

void Joint2D::Reflect(TypeBuilder<Joint2D>& t)
{
    t.Field("m_ConnectedRigidBody", &Joint2D::m_ConnectedRigidBody);
    t.Field("m_EnableCollision", &Joint2D::m_EnableCollision);
    t.Field("m_BreakForce", &Joint2D::m_BreakForce);
    t.Field("m_BreakTorque", &Joint2D::m_BreakTorque);
}

Joint2D::~Joint2D()
{
    // Normally OnDisable has already let go; this covers objects freed without their callbacks.
    if (m_Registered) {
        // Physics2D clears m_Registered when it drops its world, so a component that outlives the
        // world skips this block and does not touch it.
        DestroyJoint();
        Physics2D::Get().RemoveJoint(this);
        m_Registered = false;
    }
}

Rigidbody2D* Joint2D::attachedRigidbody() const { return gameObject().GetComponent<Rigidbody2D>(); }

void Joint2D::SetConnectedBody(Rigidbody2D* body)
{
    if (m_ConnectedRigidBody.Get() == body) return;
    m_ConnectedRigidBody = body;
    Rebuild();
}

void Joint2D::SetEnableCollision(bool enable)
{
    if (m_EnableCollision == enable) return;
    m_EnableCollision = enable;
    Rebuild();
}

Vec2 Joint2D::reactionForce() const { return m_ReactionForce; }

float Joint2D::reactionTorque() const { return m_ReactionTorque; }

void Joint2D::OnEnable()
{
    if (m_Registered) return;
    // Set before TryCreate, which refuses to build for an unregistered joint.
    m_Registered = true;
    Physics2D::Get().AddJoint(this);
    TryCreate();
}

void Joint2D::OnDisable()
{
    if (!m_Registered) return;
    DestroyJoint();
    Physics2D::Get().RemoveJoint(this);
    m_Registered = false;
}

void Joint2D::Rebuild()
{
    // With no live joint there is nothing to replace: the new setting is read whenever TryCreate
    // succeeds.
    if (!m_Joint) return;
    DestroyJoint();
    TryCreate();
}

// Built as soon as both bodies exist; until then the physics step asks again before each step.
bool Joint2D::TryCreate()
{
    // A broken joint stays broken, even if it is asked again before its component is gone.
    if (m_Joint || m_Broken || !m_Registered) return m_Joint != nullptr;
    Rigidbody2D* own = attachedRigidbody();
    if (!own || !own->box2dBody()) return false;
    Physics2D& p = Physics2D::Get();
    b2Body* connected = p.groundBody();
    if (Rigidbody2D* other = m_ConnectedRigidBody.Get()) {
        if (other == own) {
            Log::Warning("Joint2D on ", gameObject().name(), ": connected to its own body; joined to the world instead");
        } else {
            // The other body is set but not in the world yet, so wait for it rather than tie the
            // joint to the ground.
            if (!other->box2dBody()) return false;
            connected = other->box2dBody();
        }
    }
    // The joint keeps the bodies' placement at this moment, and its springs depend on the masses:
    // bring both up to date with what code did this frame first.
    own->PlaceAtTransformIfMoved();
    p.ApplyMassNow(own);
    if (Rigidbody2D* other = m_ConnectedRigidBody.Get()) {
        other->PlaceAtTransformIfMoved();
        p.ApplyMassNow(other);
    }
    m_Joint = CreateJoint(p.world(), connected, own->box2dBody());
    // Lets the destruction listener find this component when Box2D frees the joint along with one
    // of its bodies.
    if (m_Joint) m_Joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    return m_Joint != nullptr;
}

void Joint2D::DestroyJoint()
{
    if (!m_Joint) return;
    // An explicit destroy does not go through the destruction listener.
    Physics2D::Get().world().DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

// Turns the solver's impulses into force and torque with `invDt` and breaks the joint when either
// is above its limit. A value equal to the limit holds: a force of (30, 40) has length 50 and
// survives a break force of 50. The default infinite limits are not exceeded by any finite
// reaction.
bool Joint2D::CheckBreak(float invDt)
{
    if (!m_Joint) return false;
    m_ReactionForce = FromB2(m_Joint->GetReactionForce(invDt));
    m_ReactionTorque = m_Joint->GetReactionTorque(invDt);
    if (m_ReactionForce.Length() <= m_BreakForce && std::fabs(m_ReactionTorque) <= m_BreakTorque) return false;
    // Set first, so that TryCreate cannot build the joint again before the component is destroyed.
    m_Broken = true;
    DestroyJoint();
    World::Get().Destroy(this);
    return true;
}

// ---- Anchored joints ------------------------------------------------------------------------

void AnchoredJoint2D::Reflect(TypeBuilder<AnchoredJoint2D>& t)
{
    t.Field("m_Anchor", &AnchoredJoint2D::m_Anchor);
    t.Field("m_ConnectedAnchor", &AnchoredJoint2D::m_ConnectedAnchor);
    t.Field("m_AutoConfigureConnectedAnchor", &AnchoredJoint2D::m_AutoConfigureConnectedAnchor);
}

void AnchoredJoint2D::SetAnchor(Vec2 anchor)
{
    if (anchor == m_Anchor) return;
    m_Anchor = anchor;
    Rebuild();
}

void AnchoredJoint2D::SetConnectedAnchor(Vec2 anchor)
{
    // Done before the comparison: setting the same anchor again still turns the automatic mode
    // off.
    m_AutoConfigureConnectedAnchor = false;
    if (anchor == m_ConnectedAnchor) return;
    m_ConnectedAnchor = anchor;
    Rebuild();
}

void AnchoredJoint2D::SetAutoConfigureConnectedAnchor(bool autoConfigure)
{
    if (autoConfigure == m_AutoConfigureConnectedAnchor) return;
    m_AutoConfigureConnectedAnchor = autoConfigure;
    Rebuild();
}

namespace {

// Anchors are written in the object's own space, scale included; Box2D bodies carry no scale.
Vec2 ScaleInto(Vec2 p, Vec2 scale) { return {p.x * scale.x, p.y * scale.y}; }
// An axis with almost no scale is passed through unchanged, since dividing by it would give a huge
// or infinite anchor.
Vec2 ScaleOutOf(Vec2 p, Vec2 scale)
{
    return {std::fabs(scale.x) > 1e-6f ? p.x / scale.x : p.x, std::fabs(scale.y) > 1e-6f ? p.y / scale.y : p.y};
}

} // namespace

void AnchoredJoint2D::ResolveAnchors(b2Body* connected, b2Body* own, float& ax, float& ay, float& bx, float& by)
{
    const Vec2 ownScale = transform().lossyScale();
    const b2Vec2 ownLocal = ToB2(ScaleInto(m_Anchor, ownScale));
    Rigidbody2D* other = m_ConnectedRigidBody.Get();
    // Also true for a joint connected to its own body, because TryCreate passes the ground body
    // then; world anchors take no scale.
    const bool toWorld = !other || other->box2dBody() != connected;
    const Vec2 otherScale = toWorld ? Vec2{1, 1} : other->transform().lossyScale();
    if (m_AutoConfigureConnectedAnchor) {
        b2Vec2 local = connected->GetLocalPoint(own->GetWorldPoint(ownLocal));
        // Stored in object space so the conversion below gives the same point back. Without
        // rotation, an own anchor at world (5, 0) and a connected body at (1, 0) with scale 2 give
        // local (4, 0), stored as (2, 0) and scaled to (4, 0) again.
        m_ConnectedAnchor = ScaleOutOf(FromB2(local), otherScale);
    }
    const b2Vec2 connectedLocal = ToB2(ScaleInto(m_ConnectedAnchor, otherScale));
    ax = connectedLocal.x;
    ay = connectedLocal.y;
    bx = ownLocal.x;
    by = ownLocal.y;
}

INKFROG_REGISTER_COMPONENT(Joint2D)
INKFROG_REGISTER_COMPONENT(AnchoredJoint2D)

} // namespace eng
