/*
 * Owns the Box2D world and keeps it in step with the registered bodies, colliders and joints. Each
 * step runs one way: changed transforms go into Box2D, queued collider, mass and joint work is
 * done, the world is solved in one or more parts, and the results go back to the transforms.
 * Change counts stored on both sides keep the step's own writes from being taken for moves by game
 * code. Colliders and masses wait in queues guarded by a flag, so repeated changes cost one
 * rebuild. The world is created on first use and can be dropped as a whole, after which the
 * components hold no pointers into it.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/FastBodySweep.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace eng {

namespace {

// Layers decide which fixtures meet: Box2D's own filter bits have room for only 16 layers.
class LayerContactFilter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        const Collider2D* ca = ColliderOf(a);
        const Collider2D* cb = ColliderOf(b);
        // A fixture without a collider component has no layer and meets everything.
        if (!ca || !cb) return true;
        // Reading one side is enough because the masks are kept symmetric. For layers 3 and 5 this
        // tests bit 5, value 32, in the mask of layer 3.
        return (Physics2D::GetLayerCollisionMask(ca->gameObject().layer()) & (1u << (cb->gameObject().layer() & 31))) != 0;
    }
};

// Shared by the contact solver and the fast body sweep, so both agree on which fixtures meet.
LayerContactFilter s_LayerFilter;

} // namespace

// Box2D frees a body's fixtures and joints with the body; the components must forget them.
class Physics2D::DestructionListener : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override
    {
        if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) Physics2D::ForgetJoint(j);
    }
    void SayGoodbye(b2Fixture* fixture) override
    {
        if (Collider2D* c = ColliderOf(fixture)) Physics2D::ForgetFixture(c, fixture);
    }
};

// The component stays registered, so FlushBodies builds the joint again once both bodies are back.
void Physics2D::ForgetJoint(Joint2D* joint) { joint->m_Joint = nullptr; }

// Drops only the pointer; Box2D is already freeing the fixture itself.
void Physics2D::ForgetFixture(Collider2D* collider, b2Fixture* fixture)
{
    auto& list = collider->m_Fixtures;
    list.erase(std::remove(list.begin(), list.end(), fixture), list.end());
}

Physics2D& Physics2D::Get()
{
    static Physics2D physics;
    return physics;
}

Physics2D::Physics2D()
    : m_Contacts(std::make_unique<ContactTracker>()), m_Destruction(std::make_unique<DestructionListener>()),
      m_Sweep(std::make_unique<FastBodySweep>())
{
    std::fill(std::begin(m_LayerMasks), std::end(m_LayerMasks), kAllLayers);
    m_QueryColliders.reserve(256);
    m_QueryHits.reserve(256);
}

Physics2D::~Physics2D()
{
    // Components that outlive the physics world (process exit) must not touch it.
    DetachEverything();
}

void Physics2D::Install() { World::Get().AddSystem(&Get()); }

void Physics2D::Uninstall() { World::Get().RemoveSystem(&Get()); }

// Called by everything that needs the world, so after DetachEverything the next use builds a new
// one with the current gravity.
void Physics2D::EnsureWorld()
{
    if (m_World) return;
    m_World = std::make_unique<b2World>(ToB2(m_Gravity));
    m_World->SetContactListener(m_Contacts.get());
    m_World->SetDestructionListener(m_Destruction.get());
    m_World->SetContactFilter(&s_LayerFilter);
    // A default body is static and sits at the origin without rotation, so its local space is
    // world space. Joints with no connected body attach to it.
    b2BodyDef ground;
    m_Ground = m_World->CreateBody(&ground);
}

b2World& Physics2D::world()
{
    EnsureWorld();
    return *m_World;
}

b2Body* Physics2D::groundBody()
{
    EnsureWorld();
    return m_Ground;
}

// ---- Settings ------------------------------------------------------------------------------

Vec2 Physics2D::gravity() { return Get().m_Gravity; }

void Physics2D::SetGravity(Vec2 g)
{
    Physics2D& p = Get();
    p.m_Gravity = g;
    // Without a world the stored value is enough, as EnsureWorld passes it on.
    if (p.m_World) p.m_World->SetGravity(ToB2(g));
}

void Physics2D::ResetSettings()
{
    maxTranslationSpeed = kBox2DMaxTranslation;
    sweepRoundBodiesOnly = true;
    velocityIterations = 8;
    positionIterations = 3;
    queriesHitTriggers = false;
    queriesStartInColliders = true;
    autoSyncTransforms = false;
    SetGravity({0.0f, -9.81f});
    Physics2D& p = Get();
    std::fill(std::begin(p.m_LayerMasks), std::end(p.m_LayerMasks), kAllLayers);
    // The masks were written directly, so existing colliders have to be told to filter again.
    p.RefilterLayers(kAllLayers);
}

static bool ValidLayer(int layer)
{
    if (layer >= 0 && layer < 32) return true;
    Log::Warning("Physics2D: layer ", layer, " is out of range 0..31");
    return false;
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    Physics2D& p = Get();
    if (ignore) {
        // Both halves of the matrix change together. Ignoring layers 2 and 5 clears bit 5 in the
        // mask of layer 2 and bit 2 in the mask of layer 5.
        p.m_LayerMasks[a] &= ~(1u << b);
        p.m_LayerMasks[b] &= ~(1u << a);
    } else {
        p.m_LayerMasks[a] |= 1u << b;
        p.m_LayerMasks[b] |= 1u << a;
    }
    // Only colliders on one of the two layers can be affected, so the rest are left alone.
    p.RefilterLayers((1u << a) | (1u << b));
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b)
{
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (Get().m_LayerMasks[a] & (1u << b)) == 0;
}

// Wraps the layer into 0..31 instead of warning: this runs for each pair Box2D asks about, and 35
// reads the mask of layer 3.
uint32_t Physics2D::GetLayerCollisionMask(int layer) { return Get().m_LayerMasks[layer & 31]; }

// Replaces the whole row of `layer`, not just the bits that are set. A mask of 5 for layer 1 makes
// it meet layers 0 and 2 and ignore the other 30, itself included.
void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask)
{
    if (!ValidLayer(layer)) return;
    Physics2D& p = Get();
    // Keep the matrix symmetric: Box2D asks about a pair in either order.
    for (int other = 0; other < 32; ++other) {
        bool collide = (mask & (1u << other)) != 0;
        if (collide) {
            p.m_LayerMasks[layer] |= 1u << other;
            p.m_LayerMasks[other] |= 1u << layer;
        } else {
            p.m_LayerMasks[layer] &= ~(1u << other);
            p.m_LayerMasks[other] &= ~(1u << layer);
        }
    }
    p.RefilterLayers(kAllLayers);
}

void Physics2D::RefilterLayers(uint32_t layers)
{
    for (Collider2D* c : m_Colliders)
        if (layers & (1u << (c->gameObject().layer() & 31))) c->UpdateFilter();
}

// ---- Bookkeeping ---------------------------------------------------------------------------

void Physics2D::AddBody(Rigidbody2D* body)
{
    if (body->m_Nested) {
        // Keeps the list sorted by depth, with equal depths in order of arrival: a body of depth 2
        // added to depths 1, 2, 3 goes just before the 3. WriteBackTransforms relies on parents
        // coming before their children.
        auto at = std::upper_bound(m_NestedBodies.begin(), m_NestedBodies.end(), body->m_Depth,
                                   [](int depth, const Rigidbody2D* b) { return depth < b->m_Depth; });
        m_NestedBodies.insert(at, body);
        // The place in the sorted list shifts with each insertion, so it is not stored; -1 sends
        // RemoveBody to search the nested list.
        body->m_ListIndex = -1;
    } else {
        body->m_ListIndex = int(m_Bodies.size());
        m_Bodies.push_back(body);
    }
}

void Physics2D::RemoveBody(Rigidbody2D* body)
{
    if (body->m_ListIndex >= 0) {
        size_t i = size_t(body->m_ListIndex);
        // The last body fills the gap, which avoids shifting but changes the order: removing B
        // from A, B, C leaves A, C with C at index 1. If the body is itself the last one, its
        // index is set here and then cleared below.
        m_Bodies[i] = m_Bodies.back();
        m_Bodies[i]->m_ListIndex = int(i);
        m_Bodies.pop_back();
        body->m_ListIndex = -1;
    } else {
        m_NestedBodies.erase(std::remove(m_NestedBodies.begin(), m_NestedBodies.end(), body), m_NestedBodies.end());
    }
    if (body->m_MassDirty) {
        body->m_MassDirty = false;
        // A body left in the queue would be reached by FlushBodies after it is gone.
        m_DirtyMasses.erase(std::remove(m_DirtyMasses.begin(), m_DirtyMasses.end(), body), m_DirtyMasses.end());
    }
}

void Physics2D::AddCollider(Collider2D* c)
{
    c->m_ListIndex = int(m_Colliders.size());
    // Unlike the list index, which changes when another collider is removed, the serial stays the
    // same while the collider is registered.
    c->m_Serial = m_NextSerial++;
    m_Colliders.push_back(c);
}

void Physics2D::RemoveCollider(Collider2D* c)
{
    if (c->m_ListIndex >= 0) {
        size_t i = size_t(c->m_ListIndex);
        m_Colliders[i] = m_Colliders.back();
        m_Colliders[i]->m_ListIndex = int(i);
        m_Colliders.pop_back();
        c->m_ListIndex = -1;
    }
    // Both queues hold plain pointers, so the collider has to leave them too before it may be
    // freed.
    if (c->m_Pending) {
        c->m_Pending = false;
        m_Pending.erase(std::remove(m_Pending.begin(), m_Pending.end(), c), m_Pending.end());
    }
    if (c->m_ShapeDirty) {
        c->m_ShapeDirty = false;
        m_DirtyShapes.erase(std::remove(m_DirtyShapes.begin(), m_DirtyShapes.end(), c), m_DirtyShapes.end());
    }
}

void Physics2D::MarkPending(Collider2D* c)
{
    // The flag is true exactly while the collider is queued, which keeps duplicates out without
    // searching the list.
    if (c->m_Pending) return;
    c->m_Pending = true;
    m_Pending.push_back(c);
}

void Physics2D::MarkShapeDirty(Collider2D* c)
{
    if (c->m_ShapeDirty) return;
    c->m_ShapeDirty = true;
    m_DirtyShapes.push_back(c);
}

void Physics2D::MarkMassDirty(Rigidbody2D* body)
{
    if (body->m_MassDirty) return;
    body->m_MassDirty = true;
    m_DirtyMasses.push_back(body);
}

// Does for one body what FlushBodies does for the whole queue, for callers such as a joint about
// to be built that cannot wait for the step. Taking the body out of the queue keeps the work from
// being repeated.
void Physics2D::ApplyMassNow(Rigidbody2D* body)
{
    if (!body->m_MassDirty) return;
    body->m_MassDirty = false;
    m_DirtyMasses.erase(std::remove(m_DirtyMasses.begin(), m_DirtyMasses.end(), body), m_DirtyMasses.end());
    body->ApplyMass();
}

void Physics2D::AddJoint(Joint2D* joint)
{
    joint->m_ListIndex = int(m_Joints.size());
    m_Joints.push_back(joint);
}

void Physics2D::RemoveJoint(Joint2D* joint)
{
    // A joint that is not in the list is ignored, so removing it twice does no harm.
    if (joint->m_ListIndex < 0) return;
    size_t i = size_t(joint->m_ListIndex);
    m_Joints[i] = m_Joints.back();
    m_Joints[i]->m_ListIndex = int(i);
    m_Joints.pop_back();
    joint->m_ListIndex = -1;
}

// Cuts the components loose before the world is freed. Their pointers, queue flags and list
// indices are reset first, because freeing the world does not report each object; a component that
// is disabled or destroyed later then finds nothing to release.
void Physics2D::DetachEverything()
{
    if (m_Contacts) m_Contacts->Clear();
    for (auto* list : {&m_Bodies, &m_NestedBodies})
        for (Rigidbody2D* b : *list) {
            b->m_Body = nullptr;
            b->m_Colliders.clear();
            b->m_ListIndex = -1;
            b->m_MassDirty = false;
        }
    for (Collider2D* c : m_Colliders) {
        c->m_Fixtures.clear();
        c->m_Body = nullptr;
        c->m_Rigidbody = nullptr;
        c->m_Attached = false;
        c->m_Registered = false;
        c->m_Pending = false;
        c->m_ShapeDirty = false;
        c->m_ListIndex = -1;
    }
    for (Joint2D* j : m_Joints) {
        j->m_Joint = nullptr;
        j->m_Registered = false;
        j->m_ListIndex = -1;
    }
    m_Bodies.clear();
    m_NestedBodies.clear();
    m_Colliders.clear();
    m_Pending.clear();
    m_DirtyShapes.clear();
    m_DirtyMasses.clear();
    m_Joints.clear();
    m_Ground = nullptr;
    m_World.reset(); // frees every body, fixture and joint without callbacks
}

void Physics2D::OnWorldCleared() { DetachEverything(); }

bool Physics2D::RenewWorldIfEmpty()
{
    Physics2D& p = Get();
    // No world counts as renewed, since the next use creates one anyway.
    if (!p.m_World) return true;
    // The ground body accounts for the one body allowed here. Anything beyond it, or any
    // registered component, keeps the world as it is.
    const bool empty = p.m_Bodies.empty() && p.m_NestedBodies.empty() && p.m_Colliders.empty() && p.m_Pending.empty() &&
                       p.m_Joints.empty() && p.m_World->GetBodyCount() <= 1 && p.m_World->GetJointCount() == 0;
    if (!empty) return false;
    p.DetachEverything();
    return true;
}

// ---- The step ------------------------------------------------------------------------------

void Physics2D::PushMovedTransforms()
{
    // The lists are only reordered after the loop, because AddBody would change them while they
    // are being walked.
    bool relink = false;
    for (auto* list : {&m_Bodies, &m_NestedBodies}) {
        for (Rigidbody2D* rb : *list) {
            b2Body* b = rb->m_Body;
            // Noted before the step, so WriteBackTransforms can tell a body that fell asleep
            // during it from one that slept throughout.
            rb->m_WasAwake = b->IsAwake();
            Transform& t = rb->transform();
            uint32_t change = t.changeCount();
            // WriteBackTransforms stores the count after its own writes, so a difference means
            // something else has changed the transform.
            if (change == rb->m_SyncedChange) continue;
            rb->m_SyncedChange = change;
            b->SetTransform(ToB2(t.position()), ToRadians(t.rotation()));
            if (b->GetType() != b2_staticBody) {
                // SetTransform does not wake a body, and one left asleep would hang where it was
                // put instead of falling.
                b->SetAwake(true);
                rb->m_WasAwake = true;
            }
            // A move may come with a new parent: keep nested bodies behind the bodies above them.
            bool nested = rb->HasBodyAbove();
            int depth = nested ? rb->Depth() : 0;
            if (nested != rb->m_Nested || depth != rb->m_Depth) {
                rb->m_Nested = nested;
                rb->m_Depth = depth;
                relink = true;
            }
        }
    }
    if (relink) {
        m_RelinkScratch.clear();
        m_RelinkScratch.insert(m_RelinkScratch.end(), m_Bodies.begin(), m_Bodies.end());
        m_RelinkScratch.insert(m_RelinkScratch.end(), m_NestedBodies.begin(), m_NestedBodies.end());
        m_Bodies.clear();
        m_NestedBodies.clear();
        // AddBody sorts each body into the right list by its new nesting and depth and gives it a
        // fresh index.
        for (Rigidbody2D* rb : m_RelinkScratch) AddBody(rb);
    }

    for (size_t i = 0; i < m_Colliders.size(); ++i) {
        Collider2D* c = m_Colliders[i];
        GameObject& go = c->gameObject();
        // Checked ahead of the change count, so a new layer is noticed even on an object that did
        // not move.
        if (go.layer() != c->m_Layer) c->UpdateFilter();
        uint32_t change = go.transform().changeCount();
        if (change == c->m_SeenChange) continue;
        c->m_SeenChange = change;
        if (!c->m_Attached) continue;
        bool wait = false;
        Rigidbody2D* target = c->FindBody(wait);
        // A collider that now belongs to another body needs its fixtures moved there. With the
        // same body only a changed placement relative to it matters, so a collider carried along
        // by its body keeps its fixtures.
        if (wait || target != c->m_Rigidbody) {
            c->Reattach();
        } else if (!c->ComputePlacement(target).NearlyEquals(c->m_Placement)) {
            MarkShapeDirty(c);
        }
    }
}

void Physics2D::FlushColliders()
{
    EnsureWorld();
    if (!m_Pending.empty()) {
        // The queue is swapped out and its flags cleared before any work, so a collider that has
        // to wait again can queue itself during Reattach. It lands in the new m_Pending and is
        // tried at the next flush, not in this loop.
        m_PendingScratch.swap(m_Pending);
        for (Collider2D* c : m_PendingScratch) c->m_Pending = false;
        for (Collider2D* c : m_PendingScratch)
            if (c->m_Registered && !c->m_Attached && !c->m_Pending) c->Reattach();
        m_PendingScratch.clear();
    }
    if (!m_DirtyShapes.empty()) {
        // The size is read again on each turn, so a collider marked dirty during a rebuild is
        // handled in the same pass.
        for (size_t i = 0; i < m_DirtyShapes.size(); ++i) {
            Collider2D* c = m_DirtyShapes[i];
            c->m_ShapeDirty = false;
            if (c->m_Attached) c->Rebuild();
        }
        m_DirtyShapes.clear();
    }
}

// Masses come before joints, because a springy joint computes its stiffness from them. The caller
// flushes colliders first, since a body's fixtures contribute to its mass.
void Physics2D::FlushBodies()
{
    for (size_t i = 0; i < m_DirtyMasses.size(); ++i) {
        Rigidbody2D* b = m_DirtyMasses[i];
        b->m_MassDirty = false;
        b->ApplyMass();
    }
    m_DirtyMasses.clear();
    // Retries joints whose bodies were missing and those Box2D freed together with a body.
    for (size_t i = 0; i < m_Joints.size(); ++i)
        if (!m_Joints[i]->m_Joint) m_Joints[i]->TryCreate();
}

// Prepares velocities for the solver and finds the longest distance a dynamic body may travel in
// this step, which decides the number of parts. AfterSolve undoes the temporary changes made here.
void Physics2D::BeforeSolve(float dt)
{
    // The limit is a distance per step, so a limit of 4 with a `dt` of 0.02 allows a speed of 200.
    const float maxSpeed = std::max(maxTranslationSpeed, 0.0f) / dt;
    const float gravitySpeed = m_Gravity.Length() * dt;
    m_FastestTravel = 0.0f;
    for (auto* list : {&m_Bodies, &m_NestedBodies}) {
        for (Rigidbody2D* rb : *list) {
            b2Body* b = rb->m_Body;
            if (rb->m_HasMoveTarget || rb->m_HasMoveRotation) {
                rb->m_SavedVelocity = FromB2(b->GetLinearVelocity());
                rb->m_SavedAngular = b->GetAngularVelocity();
                // A move request becomes the velocity that covers the distance in exactly one
                // step: a target 1 unit away with a `dt` of 0.02 needs a speed of 50. The velocity
                // is the same in each part, so splitting the step does not change where it ends.
                if (rb->m_HasMoveTarget) b->SetLinearVelocity(ToB2((rb->m_MoveTarget - FromB2(b->GetPosition())) / dt));
                if (rb->m_HasMoveRotation) b->SetAngularVelocity((ToRadians(rb->m_MoveRotationDeg) - b->GetAngle()) / dt);
                b->SetAwake(true);
            }
            // Other bodies are neither clamped nor counted, so a fast kinematic body does not
            // split the step.
            if (b->GetType() != b2_dynamicBody || !b->IsAwake() || !b->IsEnabled()) continue;
            bool freezeX = HasFlag(rb->m_Constraints, RigidbodyConstraints2D::FreezePositionX);
            bool freezeY = HasFlag(rb->m_Constraints, RigidbodyConstraints2D::FreezePositionY);
            // Clearing the velocity keeps a frozen axis out of the travel measure. Gravity and
            // contacts can still push the body during the solve, so its position is noted for
            // AfterSolve to restore.
            if (freezeX || freezeY) {
                b2Vec2 v = b->GetLinearVelocity();
                if (freezeX) v.x = 0.0f;
                if (freezeY) v.y = 0.0f;
                b->SetLinearVelocity(v);
                rb->m_FrozenPosition = FromB2(b->GetPosition());
            }
            b2Vec2 v = b->GetLinearVelocity();
            float speed = v.Length();
            if (speed > maxSpeed) {
                // Scales both axes alike, so the direction stays: with a limit of 50, (60, 80)
                // becomes (30, 40).
                b->SetLinearVelocity((maxSpeed / speed) * v);
                speed = maxSpeed;
            }
            // Gravity is added before Box2D measures the step's move.
            m_FastestTravel = std::max(m_FastestTravel, (speed + gravitySpeed * b->GetGravityScale()) * dt);
        }
    }
}

int Physics2D::SubstepsFor(float travel)
{
    // At or below Box2D's own limit BeforeSolve has already capped the speed, so one part is
    // enough.
    if (maxTranslationSpeed <= kBox2DMaxTranslation) return 1;
    // Gravity is added to the travel after the speed was capped and can lift it over the limit,
    // hence the second cap.
    const float travelled = std::min(travel, maxTranslationSpeed);
    // The margin keeps each part a little below Box2D's limit. If that limit were 2 and the margin
    // 0.9, a travel of 5 would need 5 / 1.8, rounded up to 3 parts.
    const int parts = int(std::ceil(travelled / (kBox2DMaxTranslation * kSubstepMargin)));
    return std::clamp(parts, 1, kMaxSubsteps);
}

void Physics2D::AfterSolve(float dt)
{
    for (auto* list : {&m_Bodies, &m_NestedBodies}) {
        for (Rigidbody2D* rb : *list) {
            b2Body* b = rb->m_Body;
            if (rb->m_HasMoveTarget || rb->m_HasMoveRotation) {
                // The velocity used for the move was only a means to reach the target; kept, it
                // would carry the body on past it. Each request holds for one step, so its flags
                // are cleared too.
                b->SetLinearVelocity(ToB2(rb->m_SavedVelocity));
                b->SetAngularVelocity(rb->m_SavedAngular);
                rb->m_HasMoveTarget = rb->m_HasMoveRotation = false;
            }
            if (b->GetType() != b2_dynamicBody || !b->IsEnabled()) continue;
            bool freezeX = HasFlag(rb->m_Constraints, RigidbodyConstraints2D::FreezePositionX);
            bool freezeY = HasFlag(rb->m_Constraints, RigidbodyConstraints2D::FreezePositionY);
            if (freezeX || freezeY) {
                b2Vec2 p = b->GetPosition();
                b2Vec2 v = b->GetLinearVelocity();
                if (freezeX) p.x = rb->m_FrozenPosition.x, v.x = 0.0f;
                if (freezeY) p.y = rb->m_FrozenPosition.y, v.y = 0.0f;
                // Skipped when nothing moved, because SetTransform also updates the body's
                // fixtures in the broad phase.
                if (p != b->GetPosition()) b->SetTransform(p, b->GetAngle());
                b->SetLinearVelocity(v);
            }
        }
    }
    const float invDt = dt > 0.0f ? 1.0f / dt : 0.0f;
    // A joint that breaks loses its Box2D joint at once, but its component is destroyed at the end
    // of the frame, so the list does not shrink during this loop.
    for (size_t i = 0; i < m_Joints.size(); ++i)
        if (m_Joints[i]->m_Joint) m_Joints[i]->CheckBreak(invDt);
}

void Physics2D::WriteBackTransforms()
{
    // Unnested bodies go first, then nested ones by depth. A parent written after its child would
    // drag the child away from the place just given to it.
    for (auto* list : {&m_Bodies, &m_NestedBodies}) {
        for (Rigidbody2D* rb : *list) {
            b2Body* b = rb->m_Body;
            if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
            // A body that fell asleep in this step still moved during it.
            if (!b->IsAwake() && !rb->m_WasAwake) continue;
            Transform& t = rb->transform();
            t.SetPositionAndRotation(FromB2(b->GetPosition()), ToDegrees(b->GetAngle()));
            // Marks this write as known; otherwise the next step would push it back into Box2D and
            // wake the body.
            rb->m_SyncedChange = t.changeCount();
            // Colliders on child objects moved along with the body, so their counts are taken over
            // as well and the next step need not compare their placements.
            for (Collider2D* c : rb->m_Colliders) c->m_SeenChange = c->transform().changeCount();
        }
    }
}

// The order matters: pushing transforms can mark shapes dirty, rebuilding shapes can change
// masses, and joints need those masses. BeforeSolve comes last so that it measures the velocities
// the solver will start from.
void Physics2D::PhysicsStep(float dt)
{
    // Later stages divide by `dt`, so an empty or negative step ends here, before anything is
    // changed.
    if (dt <= 0.0f) return;
    EnsureWorld();
    PushMovedTransforms();
    FlushColliders();
    FlushBodies();
    BeforeSolve(dt);
    // Box2D never moves a body more than kBox2DMaxTranslation in one of its steps; a larger limit
    // is honoured by cutting the step into as many equal parts as the fastest body needs.
    const int parts = SubstepsFor(m_FastestTravel);
    // The parts add up to the full step: 0.02 seconds in 4 parts gives 0.005 each.
    const float part = dt / float(parts);
    for (int i = 0; i < parts; ++i) {
        // Box2D's pass looks at every contact of an awake body with a static one: with a pile of
        // candy, more than the rest of the step costs.
        const bool otherBodyFast = m_Sweep->Prepare(*m_World, part, ToB2(m_Gravity));
        // Decided anew for each part, because an impact in one part can change which bodies are
        // fast in the next.
        m_World->SetContinuousPhysics(otherBodyFast || !sweepRoundBodiesOnly);
        m_World->Step(part, velocityIterations, positionIterations);
        // Has to run before the next part, whose Prepare takes the positions found then as its
        // starting points.
        m_Sweep->Resolve(*m_World, s_LayerFilter);
    }
    ++m_StepCount;
    m_SubstepCount += parts;
    // Frozen axes are put back before the transforms are written, so a drift during the solve does
    // not show.
    AfterSolve(dt);
    WriteBackTransforms();
}

// Separate from the step because Box2D locks the world while solving: handlers that create or
// destroy bodies can only run once it is done.
void Physics2D::AfterPhysicsStep() { m_Contacts->Deliver(); }

// Brings bodies and colliders up to date between steps, without applying masses, building joints
// or advancing time. The changes are recorded as seen, so the next step does not push the same
// moves again.
void Physics2D::SyncTransforms()
{
    Physics2D& p = Get();
    p.EnsureWorld();
    p.PushMovedTransforms();
    p.FlushColliders();
}

} // namespace eng
