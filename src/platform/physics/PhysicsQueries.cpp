// The queries of Physics2D: overlap, point and ray. Results go to caller-owned buffers; the only
// storage used is the world's scratch lists, which keep their capacity between calls.

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace eng {

namespace {

// Adapts a callable to Box2D's callback interface, so each query can pass a lambda that captures
// its own state.
template <class F>
class AabbQuery : public b2QueryCallback {
public:
    explicit AabbQuery(F fn) : m_Fn(std::move(fn)) {}
    bool ReportFixture(b2Fixture* fixture) override
    {
        // True tells Box2D to go on to the next fixture; false would end the query at the first
        // one.
        m_Fn(fixture);
        return true;
    }

private:
    F m_Fn;
};

// A coarse pass only: Box2D compares the box with its own enlarged fixture boxes, so fn may be
// given fixtures that miss the area and has to test the exact shape itself.
template <class F>
void QueryAabb(b2World& world, const b2AABB& box, F fn)
{
    AabbQuery<F> q(std::move(fn));
    world.QueryAABB(&q, box);
}

// Gives a point a little extent for the coarse pass: x = 1 becomes 0.9999 to 1.0001. The exact
// answer comes from TestPoint afterwards.
b2AABB PointBox(Vec2 p)
{
    const float e = 1e-4f;
    b2AABB box;
    box.lowerBound = {p.x - e, p.y - e};
    box.upperBound = {p.x + e, p.y + e};
    return box;
}

bool BySerial(const Collider2D* a, const Collider2D* b) { return a->serial() < b->serial(); }

} // namespace

// Has to run before a query reads any fixture or stamp. Moved transforms go in first if asked for,
// then waiting and resized colliders get their fixtures. The new stamp makes the marks of earlier
// queries stale at once, without a pass over the colliders.
void Physics2D::PrepareQuery()
{
    EnsureWorld();
    if (autoSyncTransforms) PushMovedTransforms();
    FlushColliders();
    m_QueryColliders.clear();
    if (++m_QueryStamp == 0) ++m_QueryStamp; // 0 marks "never seen"
}

// Reads the trigger flag and the layer from the collider and its object at query time, not from
// the Box2D fixture's filter data.
bool Physics2D::Accepts(const Collider2D* c, const ContactFilter2D& filter)
{
    if (!c) return false;
    // Objects destroyed this frame keep their shapes until the frame ends; queries skip them already.
    if (c->isDestroyed() || c->gameObject().isDestroyed()) return false;
    if (c->isTrigger() && !filter.useTriggers) return false;
    return filter.AcceptsLayer(c->gameObject().layer());
}

// The global trigger switch is read here, so it affects only the layer-mask overloads; a filter
// passed by the caller brings its own useTriggers.
ContactFilter2D Physics2D::MaskFilter(uint32_t layerMask)
{
    ContactFilter2D f;
    f.SetLayerMask(layerMask);
    f.useTriggers = queriesHitTriggers;
    return f;
}

// A collider can own several fixtures and so be met several times. Comparing stamps finds the
// repeats without searching the list.
bool Physics2D::TakeForQuery(Collider2D* c)
{
    if (c->m_QueryStamp == m_QueryStamp) return false;
    c->m_QueryStamp = m_QueryStamp;
    c->m_QueryIndex = int(m_QueryColliders.size());
    m_QueryColliders.push_back(c);
    return true;
}

// Sorts everything found before cutting to max, so a short buffer gets the oldest colliders:
// serials 9, 4 and 6 with max 2 give 4 and 6. Returns the number written, not the number found; a
// negative max writes nothing.
int Physics2D::FinishColliderQuery(Collider2D* results[], int max)
{
    std::sort(m_QueryColliders.begin(), m_QueryColliders.end(), BySerial);
    int n = std::min(int(m_QueryColliders.size()), std::max(max, 0));
    for (int i = 0; i < n; ++i) results[i] = m_QueryColliders[size_t(i)];
    m_QueryColliders.clear();
    return n;
}

// ---- Overlaps ------------------------------------------------------------------------------

int Physics2D::OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter, Collider2D* results[], int max)
{
    Physics2D& p = Get();
    p.PrepareQuery();
    // Tested after PrepareQuery, which may only just have built this collider's fixtures.
    if (!collider || collider->m_Fixtures.empty()) return 0;
    const Rigidbody2D* ownBody = collider->attachedRigidbody();
    for (b2Fixture* fa : collider->m_Fixtures) {
        const b2Shape* shapeA = fa->GetShape();
        const b2Transform& xfA = fa->GetBody()->GetTransform();
        // Box2D splits some shapes, such as chains, into children with a box each, so both sides
        // are tested child by child.
        for (int32 childA = 0; childA < shapeA->GetChildCount(); ++childA) {
            b2AABB box;
            shapeA->ComputeAABB(&box, xfA, childA);
            QueryAabb(*p.m_World, box, [&](b2Fixture* fb) {
                Collider2D* other = ColliderOf(fb);
                // A collider already taken through another fixture needs no second exact test. The
                // return leaves only the lambda; the query itself goes on.
                if (!other || other == collider || other->m_QueryStamp == p.m_QueryStamp) return;
                // Shapes of one body never touch each other; the static ground is many objects.
                if (ownBody && other->attachedRigidbody() == ownBody) return;
                if (!Accepts(other, filter)) return;
                const b2Shape* shapeB = fb->GetShape();
                const b2Transform& xfB = fb->GetBody()->GetTransform();
                for (int32 childB = 0; childB < shapeB->GetChildCount(); ++childB) {
                    if (b2TestOverlap(shapeA, childA, shapeB, childB, xfA, xfB)) {
                        p.TakeForQuery(other);
                        // One touching pair of children is enough to report the collider.
                        return;
                    }
                }
            });
        }
    }
    return p.FinishColliderQuery(results, max);
}

void Physics2D::CollectPoint(Vec2 point, const ContactFilter2D& filter)
{
    const b2Vec2 at = ToB2(point);
    QueryAabb(*m_World, PointBox(point), [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!c || c->m_QueryStamp == m_QueryStamp || !Accepts(c, filter)) return;
        // The stamp is set only on a real hit, so a miss on one fixture leaves the collider's
        // other fixtures to be tested. Box2D's edge and chain shapes contain no points and are not
        // found here.
        if (f->TestPoint(at)) TakeForQuery(c);
    });
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask)
{
    Collider2D* first = nullptr;
    // With room for one result the sort leaves the lowest serial; when nothing matches, first
    // stays null.
    OverlapPointAll(point, layerMask, &first, 1);
    return first;
}

int Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask, Collider2D* results[], int max)
{
    return OverlapPointAll(point, MaskFilter(layerMask), results, max);
}

int Physics2D::OverlapPointAll(Vec2 point, const ContactFilter2D& filter, Collider2D* results[], int max)
{
    Physics2D& p = Get();
    p.PrepareQuery();
    p.CollectPoint(point, filter);
    return p.FinishColliderQuery(results, max);
}

int Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t layerMask, Collider2D* results[], int max)
{
    return OverlapCircle(center, radius, MaskFilter(layerMask), results, max);
}

int Physics2D::OverlapCircle(Vec2 center, float radius, const ContactFilter2D& filter, Collider2D* results[], int max)
{
    Physics2D& p = Get();
    p.PrepareQuery();
    // Written as a negation so that NaN, like zero and negative radii, falls back to the point
    // test.
    if (!(radius > 0.0f)) {
        p.CollectPoint(center, filter);
        return p.FinishColliderQuery(results, max);
    }
    b2CircleShape circle;
    // The circle's centre is already in world coordinates, which is why its transform is the
    // identity.
    circle.m_p = ToB2(center);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    circle.ComputeAABB(&box, identity, 0);
    QueryAabb(*p.m_World, box, [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!c || c->m_QueryStamp == p.m_QueryStamp || !Accepts(c, filter)) return;
        const b2Shape* shape = f->GetShape();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            if (b2TestOverlap(&circle, 0, shape, child, identity, f->GetBody()->GetTransform())) {
                p.TakeForQuery(c);
                return;
            }
        }
    });
    return p.FinishColliderQuery(results, max);
}

// ---- Rays ----------------------------------------------------------------------------------

namespace {

// Reports every accepted fixture on the ray; returning 1 keeps the ray at full length.
template <class Accept, class Add>
class RayCollector : public b2RayCastCallback {
public:
    RayCollector(Accept accept, Add add) : m_Accept(std::move(accept)), m_Add(std::move(add)) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* c = ColliderOf(fixture);
        // A result of -1 makes Box2D treat the fixture as absent, so a rejected collider does not
        // block or shorten the ray.
        if (!c || !m_Accept(c)) return -1.0f;
        RaycastHit2D hit;
        hit.collider = c;
        hit.rigidbody = c->attachedRigidbody();
        hit.point = FromB2(point);
        hit.normal = FromB2(normal);
        hit.fraction = fraction;
        m_Add(hit);
        return 1.0f;
    }

private:
    Accept m_Accept;
    Add m_Add;
};

} // namespace

int Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, RaycastHit2D results[], int max)
{
    return Get().CastRay(origin, direction, distance, MaskFilter(layerMask), results, max);
}

int Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, const ContactFilter2D& filter, RaycastHit2D results[], int max)
{
    return Get().CastRay(origin, direction, distance, filter, results, max);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask)
{
    RaycastHit2D hit;
    Get().CastRay(origin, direction, distance, MaskFilter(layerMask), &hit, 1);
    return hit;
}

int Physics2D::Linecast(Vec2 start, Vec2 end, uint32_t layerMask, RaycastHit2D results[], int max)
{
    // The difference serves as direction and length at once, so fractions run from 0 at start to 1
    // at end. Equal points become the zero-length case of CastRay.
    Vec2 d = end - start;
    return Get().CastRay(start, d, d.Length(), MaskFilter(layerMask), results, max);
}

// Gathers origin overlaps and ray hits in one scratch list, then sorts it and copies out the
// nearest. Nothing is cut off before the sort, because Box2D reports fixtures in no particular
// order.
int Physics2D::CastRay(Vec2 origin, Vec2 direction, float distance, const ContactFilter2D& filter, RaycastHit2D results[], int max)
{
    PrepareQuery();
    m_QueryHits.clear();
    // Infinite and NaN lengths become 1e6, which is also the upper limit for finite ones.
    if (!std::isfinite(distance)) distance = 1e6f;
    distance = std::min(distance, 1e6f);
    Vec2 dir = direction.Normalized();
    // Box2D asserts on a ray without length, so such calls, negative distances included, use only
    // the point test below.
    const bool zeroLength = !(distance > 1e-6f) || dir.SqrLength() == 0.0f;

    // One hit per collider: the nearest.
    auto add = [&](const RaycastHit2D& hit) {
        Collider2D* c = hit.collider;
        if (c->m_QueryStamp == m_QueryStamp) {
            // Here the index points into m_QueryHits, which only grows until the sort, so it stays
            // valid. A collider hit at fraction 0.6 and then at 0.2 keeps its slot and the 0.2
            // hit.
            RaycastHit2D& kept = m_QueryHits[size_t(c->m_QueryIndex)];
            if (hit.fraction < kept.fraction) kept = hit;
            return;
        }
        c->m_QueryStamp = m_QueryStamp;
        c->m_QueryIndex = int(m_QueryHits.size());
        m_QueryHits.push_back(hit);
    };

    // Colliders around the origin are hit at once (Box2D's rays ignore shapes they start in).
    if (queriesStartInColliders || zeroLength) {
        const b2Vec2 at = ToB2(origin);
        QueryAabb(*m_World, PointBox(origin), [&](b2Fixture* f) {
            Collider2D* c = ColliderOf(f);
            if (!c || !Accepts(c, filter) || !f->TestPoint(at)) return;
            RaycastHit2D hit;
            hit.collider = c;
            hit.rigidbody = c->attachedRigidbody();
            hit.point = origin;
            // There is no surface to take a normal from inside a shape, so it faces back along the
            // ray.
            hit.normal = -dir;
            hit.fraction = 0.0f;
            add(hit);
        });
    }

    if (!zeroLength) {
        // Colliders already stamped are let through, since another of their fixtures may be
        // nearer.
        auto accept = [&](Collider2D* c) { return Accepts(c, filter); };
        RayCollector<decltype(accept), decltype(add)> ray(accept, add);
        m_World->RayCast(&ray, ToB2(origin), ToB2(origin + dir * distance));
    }

    // Fractions become units only now: 0.25 of a ray 8 long is 2.
    for (RaycastHit2D& h : m_QueryHits) h.distance = h.fraction * (zeroLength ? 0.0f : distance);
    std::sort(m_QueryHits.begin(), m_QueryHits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        // Equal fractions, such as several colliders around the origin at 0, are ordered by
        // serial, so the result does not depend on Box2D's visiting order.
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->serial() < b.collider->serial();
    });
    int n = std::min(int(m_QueryHits.size()), std::max(max, 0));
    for (int i = 0; i < n; ++i) results[i] = m_QueryHits[size_t(i)];
    m_QueryHits.clear();
    return n;
}

} // namespace eng
