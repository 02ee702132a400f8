/*
 * Mirrors authored settings into a Box2D body: setters such as SetDrag store the value in a member
 * and push it to the body if there is one, and CreateBody builds the next body from the same
 * members. Enabling and disabling create and destroy the body, and hand colliders over between it,
 * other bodies and the ground. Mass is settled late: changes mark it dirty through Physics2D, and
 * mass readers and force calls go through EnsureMass first. Angles are degrees in this class and
 * radians in Box2D, converted where they cross.
 */
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Physics2D.h"

namespace eng {

namespace {

b2BodyType ToB2Type(RigidbodyType2D type)
{
    // There is no default case, so a compiler can point out a new enumerator; Dynamic and a value
    // outside the enum both reach the last return.
    switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

// Lowest mass of a dynamic body with a set or automatic mass. Box2D turns a mass of zero or less
// into 1, so this floor keeps a very light body light.
constexpr float kMinMass = 1e-4f;

} // namespace

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t)
{
    // Velocity, move targets and the Box2D body are left out, as they are runtime state and not
    // authored values.
    t.Field("m_BodyType", &Rigidbody2D::m_BodyType);
    t.Field("m_Simulated", &Rigidbody2D::m_Simulated);
    t.Field("m_UseAutoMass", &Rigidbody2D::m_UseAutoMass);
    t.Field("m_Mass", &Rigidbody2D::m_Mass);
    t.Field("m_LinearDrag", &Rigidbody2D::m_LinearDrag);
    t.Field("m_AngularDrag", &Rigidbody2D::m_AngularDrag);
    t.Field("m_GravityScale", &Rigidbody2D::m_GravityScale);
    t.Field("m_Constraints", &Rigidbody2D::m_Constraints);
    t.Field("m_CollisionDetection", &Rigidbody2D::m_CollisionDetection);
    t.Field("m_SleepingMode", &Rigidbody2D::m_SleepingMode);
    t.Method("WakeUp", &Rigidbody2D::WakeUp);
    t.Method("Sleep", &Rigidbody2D::Sleep);
}

Rigidbody2D::~Rigidbody2D()
{
    // Normally OnDisable has already destroyed the body; this covers objects freed without it.
    if (m_Body) {
        Physics2D& p = Physics2D::Get();
        // Removing fixtures and the body makes Box2D report ended contacts, so the tracker is
        // silenced while this object is being destroyed.
        p.m_Contacts->SetSilent(true);
        DestroyBody();
        p.m_Contacts->SetSilent(false);
    }
}

void Rigidbody2D::OnEnable() { CreateBody(); }

void Rigidbody2D::OnDisable() { DestroyBody(); }

// Starts at the parent, so the body's own object never counts. A body that is disabled or inactive
// is passed over and the walk goes on to the root.
bool Rigidbody2D::HasBodyAbove() const
{
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>();
        if (rb && rb->isActiveAndEnabled()) return true;
    }
    return false;
}

// Counts ancestors: a root object gives 0, its grandchild 2.
int Rigidbody2D::Depth() const
{
    int depth = 0;
    for (const Transform* t = transform().parent(); t; t = t->parent()) ++depth;
    return depth;
}

void Rigidbody2D::CreateBody()
{
    if (m_Body) return;
    Physics2D& p = Physics2D::Get();
    Transform& t = transform();
    b2BodyDef def;
    def.type = ToB2Type(m_BodyType);
    def.position = ToB2(t.position());
    def.angle = ToRadians(t.rotation());
    // Picks up what DestroyBody saved: a body switched off at 3 units per second starts again at
    // 3.
    def.linearVelocity = ToB2(m_Velocity);
    def.angularVelocity = ToRadians(m_AngularVelocityDeg);
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    def.gravityScale = m_GravityScale;
    def.allowSleep = m_SleepingMode != RigidbodySleepMode2D::NeverSleep;
    def.awake = m_SleepingMode != RigidbodySleepMode2D::StartAsleep;
    def.fixedRotation = freezeRotation();
    def.bullet = m_CollisionDetection == CollisionDetectionMode2D::Continuous;
    def.enabled = m_Simulated;
    // Leads from the Box2D body back to this component. The destructor destroys a body that is
    // still there, so the pointer does not outlive the object.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Body = p.world().CreateBody(&def);
    // The body now stands where the transform is, so PlaceAtTransformIfMoved does nothing until
    // the transform changes again.
    m_SyncedChange = t.changeCount();
    m_Nested = HasBodyAbove();
    // Worked out for nested bodies alone; a body with none above it has 0 however deep its object
    // sits.
    m_Depth = m_Nested ? Depth() : 0;
    p.AddBody(this);
    // Comes after m_Body is set, so that colliders which reattach can find a body here. The mass
    // is marked after that, to take in their shapes.
    AdoptSubtreeColliders(t);
    p.MarkMassDirty(this);
}

// Colliders at or below this object (down to the next body) that are parts of the ground or of a
// body further up, or waiting for this one, become parts of this body.
void Rigidbody2D::AdoptSubtreeColliders(Transform& t)
{
    GameObject& go = t.gameObject();
    // The starting object skips these tests: its own enabled body would end the walk at once.
    // Below it, an inactive object or another enabled body closes off its whole branch, while a
    // disabled body does not.
    if (&go != &gameObject()) {
        if (!go.activeSelf()) return;
        Rigidbody2D* rb = go.GetComponent<Rigidbody2D>();
        if (rb && rb->isActiveAndEnabled()) return;
    }
    const auto& components = go.components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* c = dynamic_cast<Collider2D*>(components[i].get());
        if (c && c->m_Registered && c->m_Rigidbody != this) c->Reattach();
    }
    for (Transform* child : t.children()) AdoptSubtreeColliders(*child);
}

void Rigidbody2D::DestroyBody()
{
    if (!m_Body) return;
    Physics2D& p = Physics2D::Get();
    // Has to be read before the body goes; CreateBody feeds both values into the next one.
    m_Velocity = FromB2(m_Body->GetLinearVelocity());
    m_AngularVelocityDeg = ToDegrees(m_Body->GetAngularVelocity());
    // Take the colliders off first, so Box2D never frees fixtures behind their backs. Those that
    // stay (the body alone was removed) join the next body up, or the ground.
    std::vector<Collider2D*> staying;
    // Relies on Detach taking the collider out of m_Colliders; otherwise the loop would not end.
    while (!m_Colliders.empty()) {
        Collider2D* c = m_Colliders.back();
        c->Detach();
        if (c->WantsShapes()) staying.push_back(c);
    }
    p.RemoveBody(this);
    p.world().DestroyBody(m_Body); // its joints go with it (the destruction listener tells them)
    m_Body = nullptr;
    // Waits until m_Body is null, so that no collider can put fixtures on the body just destroyed.
    for (Collider2D* c : staying) c->Reattach();
}

// Const because plain getters need it; the cast is there because settling the mass writes to the
// Box2D body.
void Rigidbody2D::EnsureMass() const { Physics2D::Get().ApplyMassNow(const_cast<Rigidbody2D*>(this)); }

// Mass from the solid colliders' areas: with useAutoMass at their densities, otherwise scaled so
// the body weighs `mass`. Triggers weigh nothing.
void Rigidbody2D::ApplyMass()
{
    if (!m_Body) return;
    if (m_Body->GetType() != b2_dynamicBody) {
        // Box2D gives static and kinematic bodies no mass and ignores SetMassData on them.
        m_Body->ResetMassData();
        return;
    }
    b2MassData total;
    total.mass = 0.0f;
    total.center.SetZero();
    total.I = 0.0f;
    for (b2Fixture* f = m_Body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        // Without auto mass the density only has to be equal for all shapes, since the sum is
        // scaled afterwards. Areas 1 and 3 with a set mass of 8 add up to 4, so k is 2 and the
        // shapes weigh 2 and 6.
        float density = m_UseAutoMass ? f->GetDensity() : 1.0f;
        if (density <= 0.0f) continue;
        b2MassData md;
        f->GetShape()->ComputeMass(&md, density);
        total.mass += md.mass;
        // Sums centres weighted by mass, divided by the total further down: mass 1 at x = 0 and
        // mass 3 at x = 4 give 12 / 4 = 3.
        total.center += md.mass * md.center;
        // Box2D gives each shape's inertia about the body's origin, so they add up directly, and
        // SetMassData expects the same reference point.
        total.I += md.I;
    }
    b2MassData applied;
    if (total.mass > 0.0f) {
        float target = m_UseAutoMass ? std::max(total.mass, kMinMass) : m_Mass;
        float k = target / total.mass;
        applied.mass = target;
        applied.center = (1.0f / total.mass) * total.center;
        // Inertia grows in proportion to mass, so the same factor fits; the centre does not depend
        // on it.
        applied.I = total.I * k;
    } else {
        // With no solid shape that has weight there is nothing to scale, so the set mass counts as
        // it is, or 1 with auto mass.
        applied.mass = m_UseAutoMass ? 1.0f : m_Mass;
        applied.center.SetZero();
        applied.I = 0.0f; // nothing to turn
    }
    m_Body->SetMassData(&applied);
}

void Rigidbody2D::ApplyFixedRotation()
{
    if (!m_Body) return;
    m_Body->SetFixedRotation(freezeRotation()); // resets the mass data
    // That reset works from fixture densities and loses m_Mass, so the mass has to be applied
    // again.
    Physics2D::Get().MarkMassDirty(this);
}

void Rigidbody2D::PlaceAtTransformIfMoved()
{
    if (!m_Body) return;
    const Transform& t = transform();
    // m_SyncedChange stays: the step's own pass still looks at the move (a new parent, say).
    if (t.changeCount() == m_SyncedChange) return;
    // Since the count stays behind, a further call before the step places the body again, at the
    // transform's current spot.
    m_Body->SetTransform(ToB2(t.position()), ToRadians(t.rotation()));
}

// ---- Settings ------------------------------------------------------------------------------

void Rigidbody2D::SetBodyType(RigidbodyType2D type)
{
    if (type == m_BodyType) return;
    m_BodyType = type;
    if (!m_Body) return;
    // Box2D drops the body's contacts and recomputes its mass from densities here, which is why
    // the mass is marked below. Turning static also clears the velocity.
    m_Body->SetType(ToB2Type(type));
    m_Body->SetAwake(true);
    Physics2D::Get().MarkMassDirty(this);
}

void Rigidbody2D::SetSimulated(bool simulated)
{
    if (simulated == m_Simulated) return;
    m_Simulated = simulated;
    if (m_Body) m_Body->SetEnabled(simulated); // switching off ends its contacts
}

float Rigidbody2D::mass() const
{
    // Box2D reports 0 for other body types, so those, and a component without a body, answer with
    // the set mass even under auto mass.
    if (m_Body && m_Body->GetType() == b2_dynamicBody) {
        EnsureMass();
        return m_Body->GetMass();
    }
    return m_Mass;
}

void Rigidbody2D::SetMass(float mass)
{
    // NaN would pass through std::max, so it is caught first and becomes 1, as infinity does. A
    // mass of 0 or -5 becomes 1e-4.
    m_Mass = std::isfinite(mass) ? std::max(mass, kMinMass) : 1.0f;
    if (m_Body) Physics2D::Get().MarkMassDirty(this);
}

void Rigidbody2D::SetUseAutoMass(bool autoMass)
{
    if (autoMass == m_UseAutoMass) return;
    m_UseAutoMass = autoMass;
    if (m_Body) Physics2D::Get().MarkMassDirty(this);
}

float Rigidbody2D::inertia() const
{
    // With a body, mass 2 centred 3 units from the origin and 20 about the origin give 20 - 2 * 9
    // = 2.
    if (!m_Body) return 0.0f;
    EnsureMass();
    // Box2D gives it about the body's origin; about the centre of mass is what callers expect.
    return m_Body->GetInertia() - m_Body->GetMass() * b2Dot(m_Body->GetLocalCenter(), m_Body->GetLocalCenter());
}

Vec2 Rigidbody2D::centerOfMass() const
{
    if (!m_Body) return {};
    EnsureMass();
    return FromB2(m_Body->GetLocalCenter());
}

Vec2 Rigidbody2D::worldCenterOfMass() const
{
    if (!m_Body) return transform().position();
    EnsureMass();
    return FromB2(m_Body->GetWorldCenter());
}

Vec2 Rigidbody2D::velocity() const { return m_Body ? FromB2(m_Body->GetLinearVelocity()) : m_Velocity; }

void Rigidbody2D::SetVelocity(Vec2 v)
{
    // While a body exists its own velocity is the one that counts, and DestroyBody overwrites this
    // copy.
    m_Velocity = v;
    if (m_Body) m_Body->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const
{
    return m_Body ? ToDegrees(m_Body->GetAngularVelocity()) : m_AngularVelocityDeg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    m_AngularVelocityDeg = degreesPerSecond;
    if (m_Body) m_Body->SetAngularVelocity(ToRadians(degreesPerSecond));
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const
{
    return m_Body ? FromB2(m_Body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : m_Velocity;
}

void Rigidbody2D::SetDrag(float drag)
{
    // Negative damping would speed the body up, so it stops at 0.
    m_LinearDrag = std::max(drag, 0.0f);
    if (m_Body) m_Body->SetLinearDamping(m_LinearDrag);
}

void Rigidbody2D::SetAngularDrag(float drag)
{
    m_AngularDrag = std::max(drag, 0.0f);
    if (m_Body) m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = scale;
    if (m_Body) {
        m_Body->SetGravityScale(scale);
        // Box2D applies no gravity to a sleeping body, so it would hang where it is despite the
        // new scale.
        m_Body->SetAwake(true);
    }
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints)
{
    // Compared before m_Constraints changes, because freezeRotation() reads it; ApplyFixedRotation
    // reads it too and so runs after.
    bool rotationChanged = freezeRotation() != HasFlag(constraints, RigidbodyConstraints2D::FreezeRotation);
    m_Constraints = constraints;
    if (m_Body && rotationChanged) ApplyFixedRotation();
    if (m_Body) {
        // Frozen axes stop at once, not only from the next step on.
        b2Vec2 v = m_Body->GetLinearVelocity();
        if (HasFlag(constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0.0f;
        if (HasFlag(constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0.0f;
        m_Body->SetLinearVelocity(v);
    }
}

void Rigidbody2D::SetFreezeRotation(bool freeze)
{
    // Changes the rotation bit alone; frozen position axes stay as they are.
    auto c = RigidbodyConstraints2D(freeze ? int(m_Constraints) | int(RigidbodyConstraints2D::FreezeRotation)
                                           : int(m_Constraints) & ~int(RigidbodyConstraints2D::FreezeRotation));
    SetConstraints(c);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode)
{
    m_CollisionDetection = mode;
    if (m_Body) m_Body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode)
{
    m_SleepingMode = mode;
    // StartAsleep matters only in CreateBody; here it just allows sleep. Forbidding sleep wakes
    // the body.
    if (m_Body) m_Body->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

// False without a body, so IsSleeping is true then.
bool Rigidbody2D::IsAwake() const { return m_Body && m_Body->IsAwake(); }

void Rigidbody2D::WakeUp()
{
    if (m_Body) m_Body->SetAwake(true);
}

void Rigidbody2D::Sleep()
{
    // Box2D also clears the velocity and pending forces of a body put to sleep.
    if (m_Body) m_Body->SetAwake(false);
}

// ---- Placement -----------------------------------------------------------------------------

Vec2 Rigidbody2D::position() const { return m_Body ? FromB2(m_Body->GetPosition()) : transform().position(); }

// Box2D does not wrap angles: a body that has turned twice reads about 720, not 0.
float Rigidbody2D::rotation() const { return m_Body ? ToDegrees(m_Body->GetAngle()) : transform().rotation(); }

void Rigidbody2D::SetPosition(Vec2 p)
{
    Transform& t = transform();
    t.SetPosition(p);
    if (!m_Body) return;
    m_Body->SetTransform(ToB2(p), m_Body->GetAngle());
    if (m_Body->GetType() != b2_staticBody) m_Body->SetAwake(true);
    // The shapes moved with the body: nothing to rebuild.
    m_SyncedChange = t.changeCount();
    for (Collider2D* c : m_Colliders) c->m_SeenChange = c->transform().changeCount();
}

void Rigidbody2D::SetRotation(float degrees)
{
    Transform& t = transform();
    t.SetRotation(degrees);
    if (!m_Body) return;
    m_Body->SetTransform(m_Body->GetPosition(), ToRadians(degrees));
    if (m_Body->GetType() != b2_staticBody) m_Body->SetAwake(true);
    // Read after the write, so that the count includes it; an earlier reading would make this turn
    // look like a move from outside.
    m_SyncedChange = t.changeCount();
    for (Collider2D* c : m_Colliders) c->m_SeenChange = c->transform().changeCount();
}

void Rigidbody2D::MovePosition(Vec2 target)
{
    // Nothing moves yet, and a later call before the step replaces the target. The separate flag
    // lets (0, 0) be a real target.
    m_HasMoveTarget = true;
    m_MoveTarget = target;
}

void Rigidbody2D::MoveRotation(float degrees)
{
    m_HasMoveRotation = true;
    m_MoveRotationDeg = degrees;
}

// ---- Forces --------------------------------------------------------------------------------

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode)
{
    if (!m_Body) return;
    // An impulse changes velocity at once by impulse / mass, so a stale mass would give a wrong
    // speed: 10 on mass 2 adds 5. Box2D ignores forces and impulses on bodies that are not
    // dynamic.
    EnsureMass();
    if (mode == ForceMode2D::Impulse) m_Body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else m_Body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode)
{
    if (!m_Body) return;
    // The spin depends on the distance from the centre of mass to worldPoint, so the centre must
    // be current too.
    EnsureMass();
    if (mode == ForceMode2D::Impulse) m_Body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else m_Body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode)
{
    if (!m_Body) return;
    // An angular impulse is divided by the inertia at once, while a torque gathers until the step.
    // Neither is converted from degrees.
    EnsureMass();
    if (mode == ForceMode2D::Impulse) m_Body->ApplyAngularImpulse(torque, true);
    else m_Body->ApplyTorque(torque, true);
}

INKFROG_REGISTER_COMPONENT(Rigidbody2D)

} // namespace eng
