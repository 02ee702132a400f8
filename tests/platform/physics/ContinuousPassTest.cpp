// Which steps run Box2D's continuous pass while fast candy is left to the engine's own sweep.
#include <functional>

#include <box2d/box2d.h>

#include "PhysicsFixture.h"
#include "platform/physics/BoxCollider2D.h"

using namespace eng;

namespace {

// Makes a 2 by 0.3 box on a body that moves freely until a case changes it. The detection mode is
// what separates the bullets below from the ordinary boards.
GameObject* Board(Vec2 at, CollisionDetectionMode2D detection)
{
    auto* go = GameObject::Create("Board");
    go->transform().SetPosition(at);
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetCollisionDetectionMode(detection);
    go->AddComponent<BoxCollider2D>()->SetSize({2.0f, 0.3f});
    return go;
}

} // namespace

TEST_F(PhysicsTest, BoxPassRunsOnlyInStepsWhereABodyOtherThanCandyNeedsIt)
{
    struct Case {
        const char* name;
        std::function<void()> build;
        bool boxPass;
    };
    const Case cases[] = {
        {"nothing but fast candy", [] { Drop({0, 2})->GetComponent<Rigidbody2D>()->SetVelocity({0, -20}); }, false},
        {"a resting board", [] { Board({0, 0}, CollisionDetectionMode2D::Discrete)->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static); }, false},
        {"a slow loose board", [] {
             // With gravity off the step adds no speed, so the board is judged at exactly 0.5.
             auto* rb = Board({0, 0}, CollisionDetectionMode2D::Discrete)->GetComponent<Rigidbody2D>();
             rb->SetGravityScale(0.0f);
             rb->SetVelocity({0.5f, 0});
         }, false},
        {"a fast loose board", [] { Board({0, 0}, CollisionDetectionMode2D::Discrete)->GetComponent<Rigidbody2D>()->SetVelocity({0, -30}); }, true},
        // A pinned gate swinging slowly under candy, or a drawn line: bullets.
        {"a slowly turning bullet", [] {
             // This one only spins and goes nowhere, yet the pass is expected: for a bullet,
             // turning counts as motion.
             auto* rb = Board({0, 0}, CollisionDetectionMode2D::Continuous)->GetComponent<Rigidbody2D>();
             rb->SetGravityScale(0.0f);
             rb->SetAngularVelocity(10.0f);
         }, true},
        {"a bullet lying still", [] {
             // The same bullet without any motion. The detection mode alone does not call for the
             // pass.
             auto* rb = Board({0, 0}, CollisionDetectionMode2D::Continuous)->GetComponent<Rigidbody2D>();
             rb->SetGravityScale(0.0f);
         }, false},
    };
    for (const Case& c : cases) {
        World::Get().Reset();
        Physics2D::sweepRoundBodiesOnly = true;
        c.build();
        Step();
        // Read after the step, so it shows what that step chose for the bodies built just before
        // it.
        EXPECT_EQ(Physics2D::Get().world().GetContinuousPhysics(), c.boxPass) << c.name;
    }
    // Cleared, the pass runs on every step.
    World::Get().Reset();
    Physics2D::sweepRoundBodiesOnly = false;
    // Candy alone, as in the first case, where the pass was off. Only the cleared flag can turn it
    // on here.
    Drop({0, 2});
    Step();
    EXPECT_TRUE(Physics2D::Get().world().GetContinuousPhysics());
}
