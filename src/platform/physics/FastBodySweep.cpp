#include "platform/physics/FastBodySweep.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The smallest radius of the body's solid circles, and how far the farthest one sits from the
// mass centre; a radius of 0 when the body has a solid fixture that is not a circle, or none.
struct Roundness {
    float radius = 0.0f;
    float offset = 0.0f;
};

Roundness RoundnessOf(const b2Body* body)
{
    Roundness r;
    bool any = false;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        if (f->GetType() != b2Shape::e_circle) return {};
        const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
        r.radius = any ? std::min(r.radius, circle->m_radius) : circle->m_radius;
        r.offset = std::max(r.offset, (circle->m_p - body->GetLocalCenter()).Length());
        any = true;
    }
    return any ? r : Roundness{};
}

// A body that moves freely and is round: swept itself, and never a solid for another swept body
// (drops in a pile do not stop each other's sweeps, as they never stopped each other's contacts).
bool IsFreeRound(const b2Body* body)
{
    return body->GetType() == b2_dynamicBody && !body->IsBullet() && RoundnessOf(body).radius > 0.0f;
}

// Half the thickness of the thinnest solid fixture of the body: how far it may move in a step
// without its far side passing a surface it has not touched yet.
float ThinnestHalf(const b2Body* body)
{
    float thinnest = b2_maxFloat;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        const b2Shape* shape = f->GetShape();
        float half = shape->m_radius;
        if (f->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            float inner = b2_maxFloat;
            for (int i = 0; i < polygon->m_count; ++i)
                inner = std::min(inner, b2Dot(polygon->m_normals[i], polygon->m_vertices[i] - polygon->m_centroid));
            half += std::max(inner, 0.0f);
        }
        thinnest = std::min(thinnest, half);
    }
    return thinnest;
}

// How far the body's farthest solid point lies from its mass centre.
float Reach(const b2Body* body)
{
    const b2Vec2 center = body->GetWorldCenter();
    float reach = 0.0f;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            const b2AABB box = f->GetAABB(child);
            const b2Vec2 far{std::max(std::abs(box.lowerBound.x - center.x), std::abs(box.upperBound.x - center.x)),
                             std::max(std::abs(box.lowerBound.y - center.y), std::abs(box.upperBound.y - center.y))};
            reach = std::max(reach, far.Length());
        }
    }
    return reach;
}

// Joints that do not let their bodies collide keep them out of each other's sweeps too.
bool JointKeepsApart(const b2Body* a, const b2Body* b)
{
    for (const b2JointEdge* e = a->GetJointList(); e; e = e->next)
        if (e->other == b && !e->joint->GetCollideConnected()) return true;
    return false;
}

b2Sweep StandingSweep(const b2Body* body)
{
    b2Sweep s;
    s.localCenter = body->GetLocalCenter();
    s.c0 = s.c = body->GetWorldCenter();
    s.a0 = s.a = body->GetAngle();
    s.alpha0 = 0.0f;
    return s;
}

class FixtureCollector : public b2QueryCallback {
public:
    explicit FixtureCollector(std::vector<b2Fixture*>& out) : m_Out(out) {}
    bool ReportFixture(b2Fixture* fixture) override
    {
        m_Out.push_back(fixture);
        return true;
    }

private:
    std::vector<b2Fixture*>& m_Out;
};

} // namespace

bool FastBodySweep::Prepare(b2World& world, float dt, b2Vec2 gravity)
{
    m_Round.clear();
    bool needsBox2D = false;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        const b2BodyType type = body->GetType();
        if (type == b2_staticBody || !body->IsEnabled()) continue;
        if (type == b2_dynamicBody && !body->IsBullet()) {
            // Every free round body is remembered, awake or not: a fast drop may knock a resting
            // one through the floor within this very step.
            const Roundness round = RoundnessOf(body);
            if (round.radius > 0.0f) {
                m_Round.push_back({body, body->GetWorldCenter(), body->GetAngle(), round.radius, round.offset});
                continue;
            }
        }
        if (needsBox2D || !body->IsAwake()) continue;
        // Gravity is added to the velocity before Box2D moves the body.
        const float fall = type == b2_dynamicBody ? dt * body->GetGravityScale() : 0.0f;
        const float travel = (body->GetLinearVelocity() + fall * gravity).Length() * dt;
        const float turn = std::abs(body->GetAngularVelocity()) * dt;
        if (travel == 0.0f && turn == 0.0f) continue;
        // A bullet meets other moving bodies continuously only in Box2D's pass.
        if (body->IsBullet()) {
            needsBox2D = true;
            continue;
        }
        if (travel + turn * Reach(body) > kSweepShareOfRadius * ThinnestHalf(body)) needsBox2D = true;
    }
    return needsBox2D;
}

void FastBodySweep::Resolve(b2World& world, b2ContactFilter& filter)
{
    FixtureCollector collector(m_Candidates);
    m_SweptCount = 0;
    for (const Round& swept : m_Round) {
        b2Body* body = swept.body;
        const float travel = (body->GetWorldCenter() - swept.center0).Length() + std::abs(body->GetAngle() - swept.angle0) * swept.offset;
        if (travel <= kSweepShareOfRadius * swept.radius) continue;
        ++m_SweptCount;
        b2Sweep sweep;
        sweep.localCenter = body->GetLocalCenter();
        sweep.c0 = swept.center0;
        sweep.c = body->GetWorldCenter();
        sweep.a0 = swept.angle0;
        sweep.a = body->GetAngle();
        sweep.alpha0 = 0.0f;
        b2Transform before;
        sweep.GetTransform(&before, 0.0f);
        const b2Transform after = body->GetTransform();

        float firstTouch = 1.0f;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            if (fixture->IsSensor()) continue;
            const auto* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
            const b2Vec2 from = b2Mul(before, circle->m_p);
            const b2Vec2 to = b2Mul(after, circle->m_p);
            const b2Vec2 r{circle->m_radius, circle->m_radius};
            b2AABB path;
            path.lowerBound = b2Min(from, to) - r;
            path.upperBound = b2Max(from, to) + r;
            m_Candidates.clear();
            world.QueryAABB(&collector, path);
            // A fixture with several children (a chain) is reported once per child.
            std::sort(m_Candidates.begin(), m_Candidates.end());
            m_Candidates.erase(std::unique(m_Candidates.begin(), m_Candidates.end()), m_Candidates.end());
            for (b2Fixture* other : m_Candidates) {
                const b2Body* otherBody = other->GetBody();
                if (otherBody == body || other->IsSensor() || IsFreeRound(otherBody)) continue;
                if (JointKeepsApart(body, otherBody) || !filter.ShouldCollide(fixture, other)) continue;
                b2TOIInput input;
                input.proxyA.Set(circle, 0);
                input.sweepA = sweep;
                input.sweepB = StandingSweep(otherBody);
                input.tMax = 1.0f;
                for (int child = 0; child < other->GetShape()->GetChildCount(); ++child) {
                    input.proxyB.Set(other->GetShape(), child);
                    b2TOIOutput output;
                    b2TimeOfImpact(&output, &input);
                    // A touch at the very start is a contact the solver already had in hand.
                    if (output.state == b2TOIOutput::e_touching && output.t > 0.0f && output.t < firstTouch)
                        firstTouch = output.t;
                }
            }
        }
        if (firstTouch < 1.0f) {
            b2Transform at;
            sweep.GetTransform(&at, firstTouch);
            body->SetTransform(at.p, sweep.a0 + firstTouch * (sweep.a - sweep.a0));
        }
    }
}

} // namespace eng
