#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/FixedJoint2D.h"
#include "platform/physics/HingeJoint2D.h"

using namespace eng;

TEST_F(PhysicsTest, FixedJointHoldsBodyToWorldAndToAnotherBody)
{
    // To the world: the body hangs where it was put.
    GameObject* held = Drop({0, 3});
    auto* toWorld = held->AddComponent<FixedJoint2D>();
    // To a falling body: the pair falls together, keeping its offset and relative turn.
    GameObject* carrier = Drop({3, 3});
    GameObject* rider = Drop({3.5f, 3});
    rider->transform().SetRotation(20.0f);
    auto* weld = rider->AddComponent<FixedJoint2D>();
    weld->SetConnectedBody(carrier->GetComponent<Rigidbody2D>());
    carrier->GetComponent<Rigidbody2D>()->SetAngularVelocity(90.0f);

    Step(100);
    EXPECT_TRUE(toWorld->isConnected());
    EXPECT_NEAR(held->transform().position().y, 3.0f, 0.01f);
    EXPECT_TRUE(weld->isConnected());
    EXPECT_LT(carrier->transform().position().y, -10.0f);
    Vec2 offset = rider->transform().position() - carrier->transform().position();
    EXPECT_NEAR(offset.Length(), 0.5f, 0.01f);
    EXPECT_NEAR(rider->transform().rotation() - carrier->transform().rotation(), 20.0f, 0.5f);
    // Rigid in weight: it carries the drop's weight (m g) upward.
    EXPECT_NEAR(toWorld->reactionForce().y, 9.81f, 0.1f);

    // Disabling the joint lets go.
    toWorld->SetEnabled(false);
    Step(20);
    EXPECT_LT(held->transform().position().y, 2.5f);
}

TEST_F(PhysicsTest, JointWaitsForItsBodiesAndBreaksUnderLoad)
{
    GameObject* a = Drop({0, 0});
    auto* joint = a->AddComponent<FixedJoint2D>();
    auto* rb = a->GetComponent<Rigidbody2D>();
    // The body switched off and on again: the joint comes back with it.
    rb->SetEnabled(false);
    EXPECT_FALSE(joint->isConnected());
    rb->SetEnabled(true);
    Step();
    EXPECT_TRUE(joint->isConnected());

    joint->SetBreakForce(5.0f); // less than the drop's weight
    Ref<FixedJoint2D> watch(joint);
    Step();
    EXPECT_FALSE(watch); // broken, and destroyed at the end of the frame
    EXPECT_EQ(a->GetComponent<FixedJoint2D>(), nullptr);
    Step(10);
    EXPECT_LT(a->transform().position().y, -0.1f);
}

TEST_F(PhysicsTest, HingeTurnsAboutItsAnchorWithinLimits)
{
    Physics2D::SetGravity({0, -9.81f});
    auto* bar = GameObject::Create("Bar");
    bar->AddComponent<Rigidbody2D>();
    bar->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
    auto* hinge = bar->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({-1, 0}); // pinned at its left end
    hinge->SetUseLimits(true);
    hinge->SetLimits(-45.0f, 0.0f);

    Step(150);
    // Swings down about the pin until the limit stops it.
    EXPECT_NEAR(hinge->jointAngle(), -45.0f, 1.0f);
    Vec2 pin = bar->transform().TransformPoint({-1, 0});
    EXPECT_NEAR(pin.x, -1.0f, 0.01f);
    EXPECT_NEAR(pin.y, 0.0f, 0.01f);

    // A motor drives it back up against gravity.
    hinge->SetUseLimits(false);
    hinge->SetMaxMotorTorque(1000.0f);
    hinge->SetMotorSpeed(90.0f);
    hinge->SetUseMotor(true);
    Step(25);
    EXPECT_NEAR(hinge->jointSpeed(), 90.0f, 1.0f);
    EXPECT_GT(hinge->jointAngle(), -30.0f);
}
