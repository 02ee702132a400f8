#include "PhysicsFixture.h"
#include "platform/core/Layers.h"
#include "platform/physics/EdgeCollider2D.h"

using namespace eng;

class QueriesTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        Physics2D::SetGravity({0, 0});
        // A row of boxes at x = 0, 2, 4, 6 on different layers; the third is a trigger.
        line = StaticBox({0, 0}, {1, 1}, Layers::Line)->GetComponent<Collider2D>();
        obstacle = StaticBox({2, 0}, {1, 1}, Layers::Obstacle)->GetComponent<Collider2D>();
        sensor = StaticBox({4, 0}, {1, 1}, Layers::Drop)->GetComponent<Collider2D>();
        sensor->SetTrigger(true);
        ignored = StaticBox({6, 0}, {1, 1}, Layers::IgnoreRaycast)->GetComponent<Collider2D>();
        Step();
    }
    Collider2D* line = nullptr;
    Collider2D* obstacle = nullptr;
    Collider2D* sensor = nullptr;
    Collider2D* ignored = nullptr;
};

TEST_F(QueriesTest, OverlapColliderThroughFilter)
{
    // A probe covering the whole row.
    auto* probe = GameObject::Create("Probe");
    probe->transform().SetPosition({3, 0});
    probe->AddComponent<BoxCollider2D>()->SetSize({8, 0.5f});
    Physics2D::SyncTransforms();
    const Collider2D* self = probe->GetComponent<Collider2D>();

    struct Case {
        const char* name;
        ContactFilter2D filter;
        std::vector<Collider2D*> expected;
    };
    ContactFilter2D lineOnly;
    lineOnly.SetLayerMask(1u << Layers::Line);
    ContactFilter2D dropsWithTriggers;
    dropsWithTriggers.SetLayerMask(1u << Layers::Drop);
    dropsWithTriggers.useTriggers = true;
    ContactFilter2D dropsNoTriggers;
    dropsNoTriggers.SetLayerMask(1u << Layers::Drop);
    const Case cases[] = {
        {"everything", ContactFilter2D::NoFilter(), {line, obstacle, sensor, ignored}},
        {"no triggers", ContactFilter2D{}, {line, obstacle, ignored}},
        {"line layer", lineOnly, {line}},
        {"trigger layer with triggers", dropsWithTriggers, {sensor}},
        {"trigger layer without", dropsNoTriggers, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider2D* out[10] = {};
        int n = Physics2D::OverlapCollider(self, c.filter, out, 10);
        EXPECT_EQ(std::vector<Collider2D*>(out, out + n), c.expected); // oldest first
    }
    // A small buffer takes what fits.
    Collider2D* two[2] = {};
    EXPECT_EQ(Physics2D::OverlapCollider(self, ContactFilter2D::NoFilter(), two, 2), 2);
    EXPECT_EQ(two[0], line);
    EXPECT_EQ(two[1], obstacle);
}

TEST_F(QueriesTest, PointAndCircleOverlaps)
{
    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0.4f}), line);
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 0.0f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0}), nullptr); // "Ignore Raycast" is left out by default
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0}, kAllLayers), ignored);
    EXPECT_EQ(Physics2D::OverlapPoint({4, 0}, kAllLayers), nullptr); // triggers only when asked
    Physics2D::queriesHitTriggers = true;
    EXPECT_EQ(Physics2D::OverlapPoint({4, 0}, kAllLayers), sensor);

    Collider2D* out[4] = {};
    // Touches the line box and the obstacle box, which lie 1 apart.
    EXPECT_EQ(Physics2D::OverlapCircle({1, 0}, 0.55f, kAllLayers, out, 4), 2);
    EXPECT_EQ(Physics2D::OverlapCircle({1, 0}, 0.45f, kAllLayers, out, 4), 0);
    EXPECT_EQ(Physics2D::OverlapCircle({1, 0}, 0.55f, 1u << Layers::Obstacle, out, 4), 1);
    EXPECT_EQ(out[0], obstacle);

    // An object destroyed this frame is already gone for queries.
    World::Get().Destroy(&line->gameObject());
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(QueriesTest, RaycastIntoSmallBuffer)
{
    RaycastHit2D hits[2];
    // Along the row from the left: nearest first, one hit per collider, at most what fits.
    int n = Physics2D::Raycast({-5, 0}, {1, 0}, 20.0f, kAllLayers, hits, 2);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].collider, line);
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hits[0].point.x, -0.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hits[1].collider, obstacle);
    EXPECT_NEAR(hits[1].fraction, 6.5f / 20.0f, 1e-4f);

    RaycastHit2D many[10];
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 20.0f, kDefaultRaycastLayers, many, 10), 2); // no trigger, no ignored
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 4.0f, kAllLayers, many, 10), 0);           // too short
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, 20.0f, 1u << Layers::Obstacle, many, 10), 1);

    // Starting inside a collider reports it at distance 0.
    RaycastHit2D inside = Physics2D::Raycast({0, 0}, {0, 1}, 5.0f);
    EXPECT_EQ(inside.collider, line);
    EXPECT_EQ(inside.distance, 0.0f);

    // Lines are solid from both sides.
    auto* edge = GameObject::Create("Edge");
    edge->AddComponent<EdgeCollider2D>()->SetPoints({{-1, 3}, {1, 3}});
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::Raycast({0, 5}, {0, -1}, 3.0f).collider, edge->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::Raycast({0, 2}, {0, 1}, 3.0f).collider, edge->GetComponent<Collider2D>());
}

TEST_F(QueriesTest, LayerCollisionMatrix)
{
    Physics2D::SetGravity({0, -9.81f});
    GameObject* hint = Drop({0, 2}, 0.1f, Layers::Hint);
    GameObject* drop = Drop({0.3f, 2}, 0.1f, Layers::Drop);
    Physics2D::IgnoreLayerCollision(Layers::Hint, Layers::Line);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(Layers::Line, Layers::Hint));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(Layers::Line, Layers::Drop));
    Step(100);
    EXPECT_LT(hint->transform().position().y, -2.0f); // fell through the line box
    EXPECT_GT(drop->transform().position().y, 0.5f);  // rests on it
}
