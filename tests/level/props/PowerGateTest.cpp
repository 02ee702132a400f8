#include <string>

#include "PropsScene.h"
#include "level/LevelController.h"
#include "level/props/PinwheelPower1.h"
#include "level/props/PowerGate.h"
#include "level/props/Turbine1.h"

namespace {

class PowerGateTest : public PropsScene {};

// The gate opens only when every pinwheel of the level is full, then slides its whole travel
// and stays there, pushing a drop that sits in its way instead of passing through it.
TEST_F(PowerGateTest, TheGateWaitsForEveryPinwheelThenSlidesItsTravelAndStaysOpen)
{
    auto* first = Spawn<PinwheelPower1>("PinwheelPower1", {-3, 3}, R"({"maxPower":90})");
    auto* second = Spawn<PinwheelPower1>("PinwheelPower1", {3, 3}, R"({"maxPower":180})");
    auto* gate = Spawn<PowerGate>("PowerGate", {0, 0}, R"({"size":{"x":1.5,"y":0.25},"travel":{"x":2.0,"y":0.0}})");
    for (auto* wheel : {first, second}) wheel->rb->SetGravityScale(0.0f);
    Frames(2);
    EXPECT_EQ(gate->boxCollider->size(), (eng::Vec2{1.5f, 0.25f}));

    struct Step {
        float firstPower, secondPower;
        bool opening;
    } steps[] = {
        {0, 0, false},
        {90, 179, false}, // one full, the other a degree short
        {89, 180, false},
        {90, 180, true},
        {0, 0, true}, // once open it stays open, whatever the wheels do afterwards
    };
    for (const Step& s : steps) {
        first->power = s.firstPower;
        second->power = s.secondPower;
        Frames(1);
        EXPECT_EQ(gate->Opening(), s.opening) << s.firstPower << " " << s.secondPower;
        if (!s.opening) {
            EXPECT_NEAR(gate->rb->position().x, 0.0f, 1e-4f);
        }
    }
    eng::Rigidbody2D* drop = Drop({1.2f, 0.0f});
    drop->SetGravityScale(0.0f);
    Frames(120);
    EXPECT_NEAR(gate->rb->position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(gate->rb->position().y, 0.0f, 1e-3f);
    EXPECT_GT(drop->position().x, 2.0f + 0.75f); // shoved along ahead of the gate's end
}

TEST_F(PowerGateTest, AGateWithNoPinwheelInTheLevelStaysShut)
{
    auto* gate = Spawn<PowerGate>("PowerGate", {0, 0}, R"({"size":{"x":1.0,"y":0.3},"travel":{"x":0.0,"y":2.0}})");
    Frames(120);
    EXPECT_FALSE(gate->Powered());
    EXPECT_NEAR(gate->rb->position().y, 0.0f, 1e-4f);
}

// Level files may carry a turbine's speed (older ones carry none and keep the template's), and a
// gate's size and travel; both write back what they read, and out-of-range values are refused.
TEST_F(PowerGateTest, GatesAndTurbinesReadTheirRecordsFromTheLevelFile)
{
    const std::string level = R"(Turbine1|0 0 0 1 1|{"speed":240.0}|)"
                              R"(Turbine1|2 0 0 1 1||)"
                              R"(PowerGate|0 -3 0 1 1|{"size":{"x":1.5,"y":0.25},"travel":{"x":-2.0,"y":0.5}})";
    auto* controller = eng::GameObject::Create("LevelController")->AddComponent<LevelController>();
    controller->Deserialize(level);
    Frames(1);
    auto* fast = controller->transform().GetChild(0)->gameObject().GetComponent<Turbine1>();
    auto* plain = controller->transform().GetChild(1)->gameObject().GetComponent<Turbine1>();
    auto* gate = controller->transform().GetChild(2)->gameObject().GetComponent<PowerGate>();
    ASSERT_TRUE(fast && plain && gate);
    EXPECT_FLOAT_EQ(fast->data.speed, 240.0f);
    EXPECT_FLOAT_EQ(plain->data.speed, -90.0f);
    EXPECT_EQ(gate->data.travel, (eng::Vec2{-2.0f, 0.5f}));
    EXPECT_EQ(gate->Serialize(), R"({"size":{"x":1.5,"y":0.25},"travel":{"x":-2.0,"y":0.5}})");

    for (const char* bad : {R"({"speed":5000})", R"({"speed":"fast"})"}) {
        EXPECT_ANY_THROW(fast->Deserialize(bad)) << bad;
        EXPECT_FLOAT_EQ(fast->data.speed, 240.0f) << bad;
    }
    for (const char* bad : {R"({"travel":{"x":50,"y":0}})", R"({"size":{"x":0,"y":1}})", ""}) {
        EXPECT_ANY_THROW(gate->Deserialize(bad)) << bad;
        EXPECT_EQ(gate->data.travel, (eng::Vec2{-2.0f, 0.5f})) << bad;
    }
}

} // namespace
