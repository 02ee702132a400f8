/*
 * Ties a collider's settings to Box2D fixtures. Enabling registers it with Physics2D, finds the
 * body that should carry it, computes its placement in that body's space and lets the subclass
 * create the shapes through AddPolygon, AddCircle or AddShape. m_Registered spans enable to
 * disable, while m_Attached says that the collider is currently tied to a body or to the ground.
 * Setters only report a changed shape; Rebuild replaces the fixtures.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace eng {

// Sine and cosine are computed once here, so Apply needs no trigonometry per point. Fill
// placements through Make, as setting `rotation` alone leaves the two stale.
ShapePlacement ShapePlacement::Make(Vec2 position, float rotationDeg, Vec2 scale)
{
    ShapePlacement p;
    p.position = position;
    p.rotation = rotationDeg;
    p.scale = scale;
    float r = ToRadians(rotationDeg);
    p.cosR = std::cos(r);
    p.sinR = std::sin(r);
    return p;
}

bool ShapePlacement::NearlyEquals(const ShapePlacement& o) const
{
    // The tolerance is absolute up to a magnitude of 1 and relative above it: with 1e-5, a
    // coordinate of 0.5 may differ by 0.00001 and one of 1000 by 0.01.
    auto near = [](float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance * std::max(1.0f, std::fabs(a)); };
    return near(position.x, o.position.x, 1e-5f) && near(position.y, o.position.y, 1e-5f) &&
           near(rotation, o.rotation, 1e-4f) && near(scale.x, o.scale.x, 1e-5f) && near(scale.y, o.scale.y, 1e-5f);
}

void Collider2D::Reflect(TypeBuilder<Collider2D>& t)
{
    t.Field("m_IsTrigger", &Collider2D::m_IsTrigger);
    t.Field("m_Offset", &Collider2D::m_Offset);
    t.Field("m_Density", &Collider2D::m_Density);
    t.Field("m_Friction", &Collider2D::m_Friction);
    t.Field("m_Bounciness", &Collider2D::m_Bounciness);
}

Collider2D::~Collider2D()
{
    // Normally OnDisable has already let go; this covers objects freed without their callbacks.
    if (m_Registered) {
        Physics2D& p = Physics2D::Get();
        // Silences the tracker because Detach ends contacts, and queuing their exits would take
        // handles to a collider that is already being destroyed.
        p.m_Contacts->SetSilent(true);
        Detach();
        p.RemoveCollider(this);
        p.m_Contacts->SetSilent(false);
        m_Registered = false;
    }
}

// ---- Settings ------------------------------------------------------------------------------

void Collider2D::SetTrigger(bool trigger)
{
    if (m_IsTrigger == trigger) return;
    m_IsTrigger = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset)
{
    if (m_Offset == offset) return;
    m_Offset = offset;
    ShapeChanged();
}

void Collider2D::SetDensity(float density)
{
    if (m_Density == density) return;
    m_Density = std::max(density, 0.0f);
    ShapeChanged();
}

void Collider2D::SetFriction(float friction)
{
    if (m_Friction == friction) return;
    m_Friction = std::max(friction, 0.0f);
    ShapeChanged();
}

void Collider2D::SetBounciness(float bounciness)
{
    if (m_Bounciness == bounciness) return;
    m_Bounciness = std::max(bounciness, 0.0f);
    ShapeChanged();
}

void Collider2D::ShapeChanged()
{
    // A collider that is not attached needs no mark: Attach builds its shapes from the current
    // fields anyway.
    if (m_Attached) Physics2D::Get().MarkShapeDirty(this);
}

// ---- Lifecycle -----------------------------------------------------------------------------

void Collider2D::OnEnable()
{
    if (m_Registered) return;
    Physics2D& p = Physics2D::Get();
    p.EnsureWorld();
    m_Registered = true;
    // The mask keeps the layer within 0 to 31, so 33 would become 1.
    m_Layer = gameObject().layer() & 31;
    p.AddCollider(this);
    Reattach();
}

void Collider2D::OnDisable()
{
    if (!m_Registered) return;
    Detach();
    Physics2D::Get().RemoveCollider(this);
    m_Registered = false;
}

bool Collider2D::WantsShapes() const { return m_Registered && isActiveAndEnabled() && !gameObject().isDestroyed(); }

// Walks from the collider's own object to the root and takes the first active body. Disabled
// bodies are passed over, so the collider can belong to one further up; null means the ground.
Rigidbody2D* Collider2D::FindBody(bool& waitForBody) const
{
    waitForBody = false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>();
        if (!rb || !rb->isActiveAndEnabled()) continue;
        // A body switched on this very moment builds itself right after: it will take us then.
        if (!rb->m_Body) waitForBody = true;
        return rb;
    }
    return nullptr;
}

void Collider2D::Reattach()
{
    if (m_Attached) Detach();
    bool wait = false;
    Rigidbody2D* rb = FindBody(wait);
    // Attaching to a body whose b2Body does not exist yet would build no fixtures, so the collider
    // is queued and stays detached for now.
    if (wait) Physics2D::Get().MarkPending(this);
    else Attach(rb);
}

void Collider2D::Attach(Rigidbody2D* rb)
{
    Physics2D& p = Physics2D::Get();
    m_Rigidbody = rb;
    // Without a Rigidbody2D the fixtures go on the shared ground body, which has no collider list
    // and no mass to refresh.
    m_Body = rb ? rb->m_Body : p.groundBody();
    if (rb) {
        rb->m_Colliders.push_back(this);
        p.MarkMassDirty(rb);
    }
    m_Attached = true;
    m_Placement = ComputePlacement(rb);
    m_SeenChange = transform().changeCount();
    m_Layer = gameObject().layer() & 31;
    BuildFixtures();
}

void Collider2D::Detach()
{
    if (!m_Attached) return;
    Physics2D& p = Physics2D::Get();
    // Fixtures must go while m_Rigidbody and m_Body are still set: destroying them ends contacts,
    // and the tracker then reads the attached body and its velocity for the exit messages.
    DestroyFixtures();
    if (m_Rigidbody) {
        // Removes by moving the last entry into the gap, so the order of a body's collider list is
        // not kept.
        auto& list = m_Rigidbody->m_Colliders;
        auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
        p.MarkMassDirty(m_Rigidbody);
    }
    // The dirty list holds plain pointers, so a detached collider has to leave it. The mark is of
    // no use any more, as the next Attach builds afresh.
    if (m_ShapeDirty) {
        m_ShapeDirty = false;
        p.m_DirtyShapes.erase(std::remove(p.m_DirtyShapes.begin(), p.m_DirtyShapes.end(), this), p.m_DirtyShapes.end());
    }
    m_Rigidbody = nullptr;
    m_Body = nullptr;
    m_Attached = false;
}

// Stays on the current body and only renews the placement and fixtures; a change of body has to go
// through Reattach.
void Collider2D::Rebuild()
{
    DestroyFixtures();
    m_Placement = ComputePlacement(m_Rigidbody);
    BuildFixtures();
    if (m_Rigidbody) Physics2D::Get().MarkMassDirty(m_Rigidbody);
}

ShapePlacement Collider2D::ComputePlacement(const Rigidbody2D* body) const
{
    const Transform& t = transform();
    Vec2 position = t.position();
    float rotation = t.rotation();
    // Expresses the world position in the body's frame. With the object at (3, 2) and the body at
    // (1, 2) turned by 90 degrees, the difference (2, 0) is turned by -90 and gives (0, -2).
    if (body) {
        const Transform& bt = body->transform();
        position = (position - bt.position()).Rotated(-bt.rotation());
        rotation -= bt.rotation();
    }
    // The full world scale is passed on even with a body, because a Box2D body has no scale of its
    // own.
    return ShapePlacement::Make(position, rotation, t.lossyScale());
}

void Collider2D::BuildFixtures()
{
    if (!m_Body) return;
    CreateShapes(m_Placement);
}

void Collider2D::AddShape(const b2Shape& shape)
{
    if (!m_Body) return;
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = m_Friction;
    def.restitution = m_Bounciness;
    def.density = m_Density;
    def.isSensor = m_IsTrigger;
    // This pointer is how ColliderOf gets from a fixture back to its collider in the contact
    // callbacks.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // CreateFixture clones the shape, so callers may pass one from their stack. The body owns the
    // fixture; m_Fixtures only refers to it.
    m_Fixtures.push_back(m_Body->CreateFixture(&def));
}

bool Collider2D::AddPolygon(const Vec2* points, int count, float radius)
{
    // Box2D welds corners closer than half a slop and gives up below three corners or without
    // area; check first so a tiny shape is left out instead of becoming a large default box.
    const float weld = 0.5f * b2_linearSlop;
    b2Vec2 kept[b2_maxPolygonVertices];
    int n = 0;
    // Points beyond Box2D's vertex limit are not looked at.
    for (int i = 0; i < count && n < b2_maxPolygonVertices; ++i) {
        b2Vec2 v = ToB2(points[i]);
        bool unique = true;
        for (int j = 0; j < n && unique; ++j) unique = b2DistanceSquared(v, kept[j]) >= weld * weld;
        if (unique) kept[n++] = v;
    }
    if (n < 3) return false;
    // The sum of cross products is twice the signed area, so a 1 by 2 box gives 4 or -4 depending
    // on its winding. Taking fabs accepts both directions.
    float area2 = 0.0f;
    for (int i = 0; i < n; ++i) area2 += b2Cross(kept[i], kept[(i + 1) % n]);
    if (std::fabs(area2) < 4.0f * b2_linearSlop * b2_linearSlop) return false;
    b2PolygonShape shape;
    shape.Set(kept, n);
    if (shape.m_count < 3) return false;
    if (radius > 0.0f) shape.m_radius = radius;
    AddShape(shape);
    return true;
}

bool Collider2D::AddCircle(Vec2 center, float radius)
{
    // Written as a negated comparison so that NaN is rejected too; isfinite then catches infinity.
    if (!(radius > 0.5f * b2_linearSlop) || !std::isfinite(radius)) return false;
    b2CircleShape shape;
    shape.m_p = ToB2(center);
    shape.m_radius = radius;
    AddShape(shape);
    return true;
}

void Collider2D::DestroyFixtures()
{
    if (m_Fixtures.empty()) return;
    // Box2D ends the fixtures' contacts here; the tracker queues their exits.
    b2Body* body = m_Body;
    // Each pointer leaves the list before its fixture is destroyed, so the contact callbacks that
    // run meanwhile never find a freed fixture in it.
    while (!m_Fixtures.empty()) {
        b2Fixture* f = m_Fixtures.back();
        m_Fixtures.pop_back();
        if (body) body->DestroyFixture(f);
    }
}

void Collider2D::UpdateFilter()
{
    m_Layer = gameObject().layer() & 31;
    // Makes Box2D filter the existing contacts again without rebuilding the shapes.
    for (b2Fixture* f : m_Fixtures) f->Refilter();
}

// ---- Queries -------------------------------------------------------------------------------

bool Collider2D::OverlapPoint(Vec2 worldPoint) const
{
    const b2Vec2 p = ToB2(worldPoint);
    for (b2Fixture* f : m_Fixtures)
        if (f->TestPoint(p)) return true;
    return false;
}

Rect Collider2D::bounds() const
{
    if (m_Fixtures.empty()) {
        Vec2 at = transform().position();
        return {at.x, at.y, 0.0f, 0.0f};
    }
    b2AABB all;
    all.lowerBound.SetZero();
    all.upperBound.SetZero();
    // The first box replaces the zero box instead of merging with it, which would stretch the
    // bounds to the world origin.
    bool first = true;
    for (b2Fixture* f : m_Fixtures) {
        const b2Shape* shape = f->GetShape();
        const b2Transform& xf = f->GetBody()->GetTransform();
        // Polygons and edges carry a thin collision skin; the bounds are of the shape itself.
        bool skinned = shape->GetType() == b2Shape::e_polygon || shape->GetType() == b2Shape::e_edge;
        // Only the default skin is taken off. A larger radius comes from a rounded shape and is
        // part of its real extent; the factor 1.001 leaves room for float error.
        float skin = skinned && shape->m_radius <= b2_polygonRadius * 1.001f ? shape->m_radius : 0.0f;
        // A shape such as a chain has one child per segment, each with its own box.
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB box;
            shape->ComputeAABB(&box, xf, child);
            box.lowerBound += b2Vec2(skin, skin);
            box.upperBound -= b2Vec2(skin, skin);
            if (first) all = box;
            else all.Combine(box);
            first = false;
        }
    }
    return {all.lowerBound.x, all.lowerBound.y, all.upperBound.x - all.lowerBound.x, all.upperBound.y - all.lowerBound.y};
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter, Collider2D* results[], int max) const
{
    return Physics2D::OverlapCollider(this, filter, results, max);
}

INKFROG_REGISTER_COMPONENT(Collider2D)

} // namespace eng
