#pragma once

// The pour as a programmer would write it with Box2D alone: one b2World with the box, the three
// boards, the three frogs (their bowl shapes and mouth-zone sensors) and three spouts dropping
// candy circles, stepped at 50 Hz inside 60 Hz frames. The drop and frog numbers are read from the
// game's own templates, so both sides always simulate the same candy and the same frogs.
//
// It does what the game's job needs: spouts with the same interval, speed, direction and jitter;
// drops of the same radius (with the same random scale), mass, damping, friction and bounciness;
// the frogs' mouth check every frame (one b2World::QueryAABB per zone, then an exact overlap test,
// until all three zones of a frog hold candy). It does not do what only the engine needs: no
// game objects or transforms, no write-back of positions, no collision events (nothing in the
// pour listens to them), no sub-steps, no sweep of its own. Box2D's defaults otherwise:
// continuous collision and sleeping on, its default contact filter (every shape meets every shape,
// as the game's layers do here).
#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace plainpour {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// The spouts of the pouring level: three, pointing down, one drop every 0.02 s each.
constexpr std::array<float, 3> kSpoutX = {-3.0f, 0.0f, 3.0f};
constexpr float kSpoutY = 5.0f;
constexpr float kSpoutSpeed = 1.0f;
constexpr float kSpoutJitter = 0.1f;
constexpr float kSpoutInterval = 0.02f;
constexpr float kFrogY = -3.0f;
constexpr float kDefaultFriction = 0.4f; // a collider's friction when its template names none
// Collision categories, only so the mouth check can tell candy from lines.
constexpr uint16 kDropBit = 0x0002;
constexpr uint16 kLineBit = 0x0004;

inline nlohmann::json ReadTemplate(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
}

inline const nlohmann::json& Component(const nlohmann::json& object, const char* type)
{
    for (const auto& c : object.at("components"))
        if (c.at("type") == type) return c;
    throw std::runtime_error(std::string("template has no ") + type);
}

class Pour {
public:
    Pour(const std::string& assetsDir, int dropsPerSpout) : m_World(b2Vec2(0.0f, -9.81f)), m_Left(3, dropsPerSpout)
    {
        ReadDrop(ReadTemplate(assetsDir + "/Items/Drop.json"));
        for (float x : kSpoutX) AddBoard({x, -4.0f}, {2.4f, 0.4f});
        AddBoard({0.0f, -8.8f}, {10.4f, 0.4f});
        AddBoard({-5.0f, 0.0f}, {0.4f, 17.8f});
        AddBoard({5.0f, 0.0f}, {0.4f, 17.8f});
        const nlohmann::json frog = ReadTemplate(assetsDir + "/Items/Glass.json");
        for (float x : kSpoutX) AddFrog(frog, {x, kFrogY});
    }

    // Runs frames until every spout has poured its drops (or two minutes of them have passed).
    void PourAll()
    {
        for (int i = 0; i < 60 * 120 && (m_Left[0] > 0 || m_Left[1] > 0 || m_Left[2] > 0); ++i) Frame();
    }

    void Frame()
    {
        m_Accumulator += kFrame;
        while (m_Accumulator + 1e-6f >= kStep) {
            m_Accumulator -= kStep;
            m_World.Step(kStep, kVelocityIterations, kPositionIterations);
        }
        Spouts();
        CheckMouths();
    }

    int drops() const { return m_Drops; }
    int smilingFrogs() const
    {
        int n = 0;
        for (const Frog& f : m_Frogs) n += f.smiling ? 1 : 0;
        return n;
    }

    // Contacts (pairs whose boxes overlap), the touching ones among them, and awake dynamic bodies.
    struct Census {
        int contacts = 0, touching = 0, awake = 0;
    };
    Census Count()
    {
        Census c;
        for (b2Contact* k = m_World.GetContactList(); k; k = k->GetNext()) {
            ++c.contacts;
            if (k->IsTouching()) ++c.touching;
        }
        for (b2Body* b = m_World.GetBodyList(); b; b = b->GetNext())
            if (b->IsAwake() && b->GetType() == b2_dynamicBody) ++c.awake;
        return c;
    }

private:
    struct Frog {
        b2Body* body = nullptr;
        std::vector<b2Fixture*> zones;
        bool smiling = false;
        bool dead = false;
    };

    void ReadDrop(const nlohmann::json& drop)
    {
        const auto& body = Component(drop, "Rigidbody2D");
        const auto& circle = Component(drop, "CircleCollider2D");
        const auto& scale = Component(drop, "WaterDrop");
        m_DropMass = body.value("m_Mass", 1.0f);
        m_DropLinearDamping = body.value("m_LinearDrag", 0.0f);
        m_DropAngularDamping = body.value("m_AngularDrag", 0.05f);
        m_DropRadius = circle.value("m_Radius", 0.5f);
        m_DropFriction = circle.value("m_Friction", kDefaultFriction);
        m_DropRestitution = circle.value("m_Bounciness", 0.0f);
        m_Scale = std::uniform_real_distribution<float>(scale.value("minScale", 1.0f), scale.value("maxScale", 1.0f));
    }

    void AddBoard(b2Vec2 at, b2Vec2 size)
    {
        b2BodyDef def;
        def.position = at;
        b2PolygonShape box;
        box.SetAsBox(0.5f * size.x, 0.5f * size.y);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.friction = kDefaultFriction;
        m_World.CreateBody(&def)->CreateFixture(&fixture);
    }

    void AddFrog(const nlohmann::json& frog, b2Vec2 at)
    {
        const auto& rb = Component(frog, "Rigidbody2D");
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = at;
        def.linearDamping = rb.value("m_LinearDrag", 0.0f);
        def.angularDamping = rb.value("m_AngularDrag", 0.05f);
        Frog f;
        f.body = m_World.CreateBody(&def);
        for (const auto& c : frog.at("components")) {
            b2FixtureDef fixture;
            fixture.density = 1.0f;
            fixture.friction = c.value("m_Friction", kDefaultFriction);
            b2PolygonShape polygon;
            if (c.at("type") == "PolygonCollider2D") {
                std::vector<b2Vec2> points;
                for (const auto& p : c.at("m_Points")) points.emplace_back(p[0].get<float>(), p[1].get<float>());
                polygon.Set(points.data(), int32(points.size()));
            } else if (c.at("type") == "BoxCollider2D") {
                const auto size = c.at("m_Size"), offset = c.value("m_Offset", nlohmann::json::array({0, 0}));
                polygon.SetAsBox(0.5f * size[0].get<float>(), 0.5f * size[1].get<float>(),
                                 b2Vec2(offset[0].get<float>(), offset[1].get<float>()), 0.0f);
            } else {
                continue;
            }
            fixture.shape = &polygon;
            f.body->CreateFixture(&fixture);
        }
        // The template gives the frog's mass; its shapes' areas only place the centre.
        b2MassData mass;
        f.body->GetMassData(&mass);
        const float k = rb.value("m_Mass", 1.0f) / mass.mass;
        mass.mass *= k;
        mass.I *= k;
        f.body->SetMassData(&mass);
        for (const auto& child : frog.at("children")) {
            if (child.at("name") != "MouthZones") continue;
            for (const auto& zone : child.at("children")) {
                const auto& circle = Component(zone, "CircleCollider2D");
                b2CircleShape shape;
                shape.m_p.Set(zone.at("position")[0].get<float>(), zone.at("position")[1].get<float>());
                shape.m_radius = circle.value("m_Radius", 0.5f);
                b2FixtureDef fixture;
                fixture.shape = &shape;
                fixture.isSensor = true;
                f.zones.push_back(f.body->CreateFixture(&fixture));
            }
        }
        m_Frogs.push_back(f);
    }

    void Spouts()
    {
        m_Interval += kFrame;
        if (m_Interval < kSpoutInterval) return;
        m_Interval -= kSpoutInterval;
        std::uniform_real_distribution<float> jitter(-kSpoutJitter, kSpoutJitter);
        for (size_t i = 0; i < kSpoutX.size(); ++i) {
            if (m_Left[i] == 0) continue;
            --m_Left[i];
            const float rx = jitter(m_Random), ry = jitter(m_Random);
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(kSpoutX[i] + rx, kSpoutY + ry);
            def.linearVelocity.Set(0.0f, -kSpoutSpeed);
            def.linearDamping = m_DropLinearDamping;
            def.angularDamping = m_DropAngularDamping;
            b2CircleShape circle;
            circle.m_radius = m_DropRadius * m_Scale(m_Random);
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.density = m_DropMass / (b2_pi * circle.m_radius * circle.m_radius);
            fixture.friction = m_DropFriction;
            fixture.restitution = m_DropRestitution;
            fixture.filter.categoryBits = kDropBit;
            m_World.CreateBody(&def)->CreateFixture(&fixture);
            ++m_Drops;
        }
    }

    // A line in a mouth kills the frog; candy in all three zones at once makes it smile, and a
    // smiling frog is no longer checked.
    void CheckMouths()
    {
        for (Frog& f : m_Frogs) {
            if (f.smiling || f.dead) continue;
            int full = 0;
            for (b2Fixture* zone : f.zones) {
                ZoneQuery q(zone);
                b2AABB box;
                zone->GetShape()->ComputeAABB(&box, f.body->GetTransform(), 0);
                m_World.QueryAABB(&q, box);
                if (q.line) {
                    f.dead = true;
                    break;
                }
                full += q.candy ? 1 : 0;
            }
            if (!f.dead && full == int(f.zones.size())) f.smiling = true;
        }
    }

    struct ZoneQuery : b2QueryCallback {
        explicit ZoneQuery(b2Fixture* z) : zone(z) {}
        bool ReportFixture(b2Fixture* other) override
        {
            const uint16 bits = other->GetFilterData().categoryBits;
            if (!(bits & (kDropBit | kLineBit)) || (candy && !(bits & kLineBit))) return true;
            if (!b2TestOverlap(zone->GetShape(), 0, other->GetShape(), 0, zone->GetBody()->GetTransform(),
                               other->GetBody()->GetTransform()))
                return true;
            if (bits & kLineBit) line = true;
            else candy = true;
            return !line;
        }
        b2Fixture* zone;
        bool candy = false, line = false;
    };

    b2World m_World;
    std::vector<int> m_Left;
    std::vector<Frog> m_Frogs;
    std::mt19937 m_Random{7};
    std::uniform_real_distribution<float> m_Scale;
    float m_Accumulator = 0.0f, m_Interval = 0.0f;
    float m_DropMass = 1.0f, m_DropLinearDamping = 0.0f, m_DropAngularDamping = 0.0f;
    float m_DropRadius = 0.5f, m_DropFriction = kDefaultFriction, m_DropRestitution = 0.0f;
    int m_Drops = 0;
};

} // namespace plainpour
