#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"

using namespace eng;

TEST_F(PhysicsTest, DropFallsUnderGravityAndRestsOnStaticBox)
{
    StaticBox({0, -1}, {4, 1}); // top face at y = -0.5
    GameObject* drop = Drop({0, 2});
    auto* rb = drop->GetComponent<Rigidbody2D>();
    const int stepsBefore = Physics2D::Get().stepCount();

    Step(10);
    // Free fall: v = g t after 0.2 s, and the transform follows the body.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 0.05f);
    EXPECT_LT(drop->transform().position().y, 2.0f - 0.15f);

    Step(150);
    EXPECT_NEAR(drop->transform().position().y, -0.5f + 0.1f, 0.02f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
    EXPECT_EQ(Physics2D::Get().stepCount() - stepsBefore, 160); // one step per 0.02 s frame
}

TEST_F(PhysicsTest, BodyTypesAndGravityScale)
{
    GameObject* floating = Drop({-2, 0});
    floating->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    GameObject* kinematic = Drop({0, 0});
    kinematic->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    kinematic->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    GameObject* off = Drop({2, 0});
    off->GetComponent<Rigidbody2D>()->SetSimulated(false);

    Step(50); // one second
    EXPECT_NEAR(floating->transform().position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(kinematic->transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(kinematic->transform().position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(off->transform().position().y, 0.0f, 1e-6f);

    off->GetComponent<Rigidbody2D>()->SetSimulated(true);
    Step(10);
    EXPECT_LT(off->transform().position().y, -0.1f);
}

TEST_F(PhysicsTest, ForcesImpulsesAndTorque)
{
    Physics2D::SetGravity({0, 0});
    GameObject* a = Drop({0, 0});
    auto* rb = a->GetComponent<Rigidbody2D>();
    rb->SetMass(2.0f);
    EXPECT_FLOAT_EQ(rb->mass(), 2.0f);

    rb->AddForce({4, 0}, ForceMode2D::Impulse); // dv = J / m
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);

    rb->SetVelocity({});
    for (int i = 0; i < 50; ++i) {
        rb->AddForce({0, 2}); // forces last one step
        Step();
    }
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-3f); // a = F / m for one second

    rb->SetVelocity({});
    rb->AddTorque(1.0f, ForceMode2D::Impulse);
    EXPECT_GT(rb->angularVelocity(), 0.0f);
    // Off-centre pushes turn the body too.
    rb->SetAngularVelocity(0.0f);
    rb->AddForceAtPosition({0, 1}, rb->position() + Vec2{0.1f, 0}, ForceMode2D::Impulse);
    EXPECT_GT(rb->angularVelocity(), 0.0f);
    EXPECT_NEAR(rb->velocity().y, 0.5f, 1e-4f);
}

TEST_F(PhysicsTest, FrozenRotationAndAxes)
{
    StaticBox({0, -1}, {4, 1});
    auto make = [](Vec2 at, RigidbodyConstraints2D c) {
        auto* go = GameObject::Create("Box");
        go->transform().SetPosition(at);
        go->transform().SetRotation(30.0f); // lands on a corner and would tip over
        auto* rb = go->AddComponent<Rigidbody2D>();
        go->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
        rb->SetConstraints(c);
        return rb;
    };
    Rigidbody2D* free = make({-1, 0.5f}, RigidbodyConstraints2D::None);
    Rigidbody2D* noTurn = make({1, 0.5f}, RigidbodyConstraints2D::FreezeRotation);
    Rigidbody2D* noFallX = make({3, 3}, RigidbodyConstraints2D::FreezePositionX);
    noFallX->SetVelocity({5, 0});

    Step(100);
    EXPECT_GT(std::fabs(free->rotation() - 30.0f), 5.0f);
    EXPECT_NEAR(noTurn->rotation(), 30.0f, 1e-3f);
    EXPECT_NEAR(noTurn->transform().rotation(), 30.0f, 1e-3f);
    EXPECT_NEAR(noFallX->position().x, 3.0f, 1e-4f);
    EXPECT_LT(noFallX->position().y, 0.0f); // still falls (off the ground's end)
}

TEST_F(PhysicsTest, MovedTransformMovesBodyAndBodyWritesTransformBack)
{
    Physics2D::SetGravity({0, 0});
    GameObject* go = Drop({0, 0});
    auto* rb = go->GetComponent<Rigidbody2D>();
    Step();

    // Code moves the object: the body follows before the next step, and queries see it after a sync.
    go->transform().SetPosition({3, 1});
    go->transform().SetRotation(45.0f);
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({3, 1}), go->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    Step();
    EXPECT_NEAR(rb->position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(rb->rotation(), 45.0f, 1e-3f);

    // The body moves: its transform is written back after each step.
    rb->SetVelocity({1, 0});
    Step(50);
    EXPECT_NEAR(go->transform().position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(go->transform().position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(go->transform().rotation(), 45.0f, 1e-3f);
}

TEST_F(PhysicsTest, TranslationLimitClampsPerStepMovement)
{
    Physics2D::SetGravity({0, 0});
    struct Case {
        float limit;
        float speed; // units per second (a step is 0.02 s)
        float expectedPerStep;
    };
    const Case cases[] = {
        {0.05f, 1000.0f, 0.05f}, // a lower limit than Box2D's own
        {0.5f, 1000.0f, 0.5f},
        {5.0f, 1000.0f, 5.0f},   // above Box2D's own 2 units: the limit set holds, not Box2D's
        {5.0f, 150.0f, 3.0f},    // 3 units per step: faster than Box2D alone allows, under the limit
        {1e9f, 1000.0f, 20.0f},  // no real limit: the whole move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << " " << c.speed);
        Physics2D::maxTranslationSpeed = c.limit;
        GameObject* go = Drop({0, 0});
        auto* rb = go->GetComponent<Rigidbody2D>();
        rb->SetVelocity({c.speed, 0});
        Vec2 before = go->transform().position();
        Step();
        EXPECT_NEAR(go->transform().position().x - before.x, c.expectedPerStep, 1e-3f);
        World::Get().DestroyImmediate(go);
    }
    // Slow bodies are untouched by a limit they do not reach.
    Physics2D::maxTranslationSpeed = 0.5f;
    GameObject* slow = Drop({0, 5});
    slow->GetComponent<Rigidbody2D>()->SetVelocity({10, 0}); // 0.2 per step
    Step();
    EXPECT_NEAR(slow->transform().position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(slow->GetComponent<Rigidbody2D>()->velocity().x, 10.0f, 1e-4f);
}

TEST_F(PhysicsTest, ChildCollidersJoinNearestAncestorBody)
{
    auto* root = GameObject::Create("Frog");
    auto* rb = root->AddComponent<Rigidbody2D>();
    rb->SetUseAutoMass(true);
    root->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    auto* arm = GameObject::Create("Arm", &root->transform());
    arm->transform().SetLocalPosition({1, 0});
    auto* armBox = arm->AddComponent<BoxCollider2D>();
    armBox->SetSize({1, 1});
    // A nested body takes the colliders under it, not the root.
    auto* hat = GameObject::Create("Hat", &root->transform());
    auto* hatRb = hat->AddComponent<Rigidbody2D>();
    auto* hatCircle = hat->AddComponent<CircleCollider2D>();
    Step();

    EXPECT_EQ(armBox->attachedRigidbody(), rb);
    EXPECT_EQ(rb->attachedColliderCount(), 2);
    EXPECT_EQ(hatCircle->attachedRigidbody(), hatRb);
    EXPECT_NEAR(rb->mass(), 2.0f, 1e-4f);             // density 1, two unit squares
    EXPECT_NEAR(rb->centerOfMass().x, 0.5f, 1e-4f);   // between the two
    // Resizing the child's collider updates the body's shape and mass.
    armBox->SetSize({1, 3});
    Step();
    EXPECT_NEAR(rb->mass(), 4.0f, 1e-3f);
    // Switching the child off takes its shape away; the root body keeps its own.
    arm->SetActive(false);
    EXPECT_EQ(rb->attachedColliderCount(), 1);
    EXPECT_FALSE(armBox->isAttached());
    arm->SetActive(true);
    EXPECT_EQ(rb->attachedColliderCount(), 2);

    // Without any body up the hierarchy a collider is static ground.
    auto* wall = StaticBox({5, 0}, {1, 1});
    EXPECT_EQ(wall->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(wall->GetComponent<Collider2D>()->isAttached());
    // Removing the root's body hands its colliders to the ground, where they stop moving.
    rb->SetEnabled(false);
    EXPECT_TRUE(armBox->isAttached());
    EXPECT_EQ(armBox->attachedRigidbody(), nullptr);
    Vec2 at = arm->transform().position();
    Step(10);
    EXPECT_EQ(arm->transform().position(), at);
}

TEST_F(PhysicsTest, MovingChildColliderRebuildsItsShape)
{
    Physics2D::SetGravity({0, 0});
    auto* root = GameObject::Create("Body");
    root->AddComponent<Rigidbody2D>();
    auto* part = GameObject::Create("Part", &root->transform());
    auto* box = part->AddComponent<BoxCollider2D>();
    box->SetSize({0.2f, 0.2f});
    Step();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);

    part->transform().SetLocalPosition({2, 0});
    Step();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), box);
    box->SetOffset({0, 1});
    Step();
    EXPECT_EQ(Physics2D::OverlapPoint({2, 1}), box);
    Rect b = box->bounds();
    EXPECT_NEAR(b.Center().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.w, 0.2f, 1e-4f);
}

TEST_F(PhysicsTest, PolygonEdgeAndTinyShapes)
{
    // A concave L: the notch at its top right is empty.
    auto* l = GameObject::Create("L");
    auto* poly = l->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 1.5f}), poly); // queries see the new outline at once
    EXPECT_GE(poly->shapeCount(), 2);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.5f}), poly);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), nullptr);
    // Its body weighs its area with automatic mass.
    auto* rb = l->AddComponent<Rigidbody2D>();
    rb->SetUseAutoMass(true);
    EXPECT_NEAR(rb->mass(), 3.0f, 1e-3f);

    // Shapes too small for Box2D are left out instead of turning into a large default box.
    struct Case {
        const char* name;
        std::function<Collider2D*(GameObject*)> make;
    };
    const Case tiny[] = {
        {"box", [](GameObject* g) { auto* b = g->AddComponent<BoxCollider2D>(); b->SetSize({0.001f, 0.001f}); return b; }},
        {"flat box", [](GameObject* g) { auto* b = g->AddComponent<BoxCollider2D>(); b->SetSize({3, 0}); return b; }},
        {"circle", [](GameObject* g) { auto* c = g->AddComponent<CircleCollider2D>(); c->SetRadius(0); return c; }},
        {"polygon", [](GameObject* g) { auto* p = g->AddComponent<PolygonCollider2D>(); p->SetPoints({{0, 0}, {1, 1}, {2, 2}}); return p; }},
        {"edge", [](GameObject* g) { auto* e = g->AddComponent<EdgeCollider2D>(); e->SetPoints({{0, 0}, {0, 0}}); return e; }},
    };
    for (const Case& c : tiny) {
        SCOPED_TRACE(c.name);
        auto* go = GameObject::Create("Tiny");
        go->transform().SetPosition({10, 10});
        Collider2D* col = c.make(go);
        Step();
        EXPECT_EQ(col->shapeCount(), 0);
        EXPECT_EQ(Physics2D::OverlapPoint({10.5f, 10.5f}, kAllLayers), nullptr);
        World::Get().DestroyImmediate(go);
    }
}

TEST_F(PhysicsTest, MovePositionSweepsKinematicBodyToTarget)
{
    Physics2D::SetGravity({0, 0});
    GameObject* paddle = Drop({0, 0}, 0.5f);
    auto* rb = paddle->GetComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    GameObject* ball = Drop({1.2f, 0});

    rb->MovePosition({0.5f, 0});
    Step();
    EXPECT_NEAR(paddle->transform().position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f); // the move lasts one step only
    // It moved through the solver, so it pushed the ball it met.
    rb->MovePosition({1.0f, 0});
    Step();
    EXPECT_GT(ball->GetComponent<Rigidbody2D>()->velocity().x, 1.0f);
    Step(5);
    EXPECT_NEAR(paddle->transform().position().x, 1.0f, 1e-4f);
}
