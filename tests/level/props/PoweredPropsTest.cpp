#include <cmath>
#include <vector>

#include "PropsScene.h"
#include "level/props/LightBulb.h"
#include "level/props/PinwheelPower1.h"
#include "level/props/Turbine1.h"

namespace {

class PoweredPropsTest : public PropsScene {};

TEST_F(PoweredPropsTest, ThePinwheelCountsDegreesTurnedEitherWayTheShortWayRound)
{
    struct Case {
        std::vector<float> rotations; // where the wheel is on successive frames
        float power;
    } cases[] = {
        {{30, 0}, 60},          // +30 then -30
        {{10, 10, 10}, 10},     // standing still adds nothing
        {{170, -170}, 190},     // across the half turn: 170 then 20 more
        {{-90, 180, 540}, 180}, // 90, 90 the short way, and a whole turn is no turn
    };
    for (const Case& c : cases) {
        auto* wheel = Spawn<PinwheelPower1>("PinwheelPower1", {0, 0}, R"({"maxPower":720})");
        wheel->rb->SetGravityScale(0.0f);
        Frames(1);
        EXPECT_FLOAT_EQ(wheel->Power(), 0.0f);
        for (float r : c.rotations) {
            wheel->rb->SetAngularVelocity(0.0f);
            wheel->rb->SetRotation(r);
            wheel->Update();
        }
        EXPECT_NEAR(wheel->Power(), c.power, 1e-3f);
        EXPECT_FLOAT_EQ(wheel->AddPower(5.0f), c.power + 5.0f);
        wheel->ResetPower();
        EXPECT_FLOAT_EQ(wheel->Power(), 0.0f);
        eng::Destroy(&wheel->gameObject());
        Frames(1);
    }
}

TEST_F(PoweredPropsTest, CandyPouringOnOneSideSpinsThePinwheelAndGathersPower)
{
    auto* wheel = Spawn<PinwheelPower1>("PinwheelPower1", {0, 0}, R"({"maxPower":720})");
    Frames(1);
    for (int i = 0; i < 20; ++i) Drop({0.3f, 1.0f + 0.25f * float(i)});
    Frames(180);
    EXPECT_GT(wheel->Power(), 30.0f);
    EXPECT_LT(wheel->rb->position().Length(), 0.02f); // it turns on its pin, it does not fall
}

TEST_F(PoweredPropsTest, TheTurbineTurnsAtItsSpeedWithAnUprightArrowShowingTheSense)
{
    struct Case {
        float speed;
        float arrowScaleX;
    } cases[] = {{-80, 1}, {0, -1}, {90, -1}};
    for (const Case& c : cases) {
        auto* turbine = Spawn<Turbine1>("Turbine1", {0, 0});
        turbine->data.speed = c.speed;
        turbine->transform().SetRotation(0.0f);
        Frames(60); // one second
        EXPECT_NEAR(turbine->transform().rotation(), c.speed, 0.5f) << c.speed;
        EXPECT_EQ(turbine->arrow->transform().localScale(), (eng::Vec2{c.arrowScaleX, 1})) << c.speed;
        EXPECT_NEAR(turbine->arrow->transform().rotation(), 0.0f, 1e-4f) << c.speed;
        eng::Destroy(&turbine->gameObject());
        Frames(1);
    }
}

// The blades move with the turbine's spin, so candy falling on its top is thrown the way the top
// turns, not merely pushed aside.
TEST_F(PoweredPropsTest, ATurningTurbineThrowsCandyTheWayItsTopMoves)
{
    struct Case {
        float speed;  // degrees per second
        float thrown; // sign of the drop's sideways speed after it meets the blades
    } cases[] = {{-540, 1}, {540, -1}};
    for (const Case& c : cases) {
        auto* turbine = Spawn<Turbine1>("Turbine1", {0, 0});
        turbine->data.speed = c.speed;
        eng::Rigidbody2D* drop = Drop({0.0f, 1.0f});
        float fastest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            if (std::fabs(drop->velocity().x) > std::fabs(fastest)) fastest = drop->velocity().x;
        }
        EXPECT_GT(fastest * c.thrown, 1.5f) << c.speed;
        eng::Destroy(&turbine->gameObject());
        eng::Destroy(&drop->gameObject());
        Frames(1);
    }
}

TEST_F(PoweredPropsTest, TheBulbShowsExactlyOneFaceAndSparklesOnlyWhenHappy)
{
    auto* bulb = Spawn<LightBulb>("LightBulb", {0, 0});
    Frames(1);
    struct Case {
        void (LightBulb::*force)();
        bool sad, excited, happy, sparkles;
    } cases[] = {
        {&LightBulb::ForceHappy, false, false, true, true},
        {&LightBulb::ForceExcited, false, true, false, false},
        {&LightBulb::ForceSad, true, false, false, false},
        {&LightBulb::ForceHappy, false, false, true, true},
    };
    for (const Case& c : cases) {
        (bulb->*c.force)();
        EXPECT_EQ(bulb->faceSad->activeSelf(), c.sad);
        EXPECT_EQ(bulb->faceExcited->activeSelf(), c.excited);
        EXPECT_EQ(bulb->faceHappy->activeSelf(), c.happy);
        EXPECT_EQ(bulb->particle->activeSelf(), c.sparkles);
    }
}

} // namespace
