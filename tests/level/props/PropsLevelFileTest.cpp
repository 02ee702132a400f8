#include <string>

#include "PropsScene.h"
#include "level/LevelController.h"
#include "level/props/BoardStatic.h"
#include "level/props/PinBoard1.h"

namespace {

class PropsLevelFileTest : public PropsScene {};

// The props as a level file brings them: placed, sized on their first frame, loose pieces still
// until the simulation starts, and written back as they were read.
TEST_F(PropsLevelFileTest, PropsLoadFromALevelFileAndWriteBackTheSame)
{
    const std::string level =
        R"(BoardStatic|0 -6 0 1 1|{"size":{"x":6.0,"y":0.4}}|)"
        R"(Ball1|1.5 -4 0 1 1|{"customData":"2"}|)"
        R"(PinBoard1|-2 0 30 1 1|{"mass":1.5,"size":{"x":3.0,"y":0.3},"pivot":{"x":0.5,"y":0.0}}|)"
        R"(PinwheelPower1|2 2 0 1 1|{"maxPower":360.0}|)"
        R"(HotLoveStatic1|0 4 0 0.5 0.5||)"
        R"(DragableLeaf|0 -2 0 1 1|)";
    auto* controller = eng::GameObject::Create("LevelController")->AddComponent<LevelController>();
    controller->Deserialize(level);
    Frames(1);
    auto* pin = controller->transform().GetChild(2)->gameObject().GetComponent<PinBoard1>();
    ASSERT_NE(pin, nullptr);
    // The board hangs 0.5 left of its pin along the item's 30 degree turn.
    eng::Vec2 centre = pin->spriteRenderer->transform().position();
    EXPECT_NEAR(centre.x, -2.0f - 0.5f * 0.8660254f, 1e-3f);
    EXPECT_NEAR(centre.y, -0.5f * 0.5f, 1e-3f);
    Frames(29);

    auto* floor = controller->transform().GetChild(0)->gameObject().GetComponent<BoardStatic>();
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->boxCollider->size(), (eng::Vec2{6, 0.4f}));
    auto* ball = controller->transform().GetChild(1)->gameObject().GetComponent<eng::Rigidbody2D>();
    EXPECT_FLOAT_EQ(ball->position().y, -4.0f); // waits for the simulation
    ASSERT_EQ(controller->sleepStarts().size(), 1u);
    EXPECT_EQ(controller->transform().childCount(), 6);

    EXPECT_EQ(controller->Serialize(), level);

    controller->StartSimulation();
    Frames(90);
    EXPECT_NEAR(ball->position().y, -6.0f + 0.2f + 0.48f, 0.03f); // fell onto the floor
}

} // namespace
