#include "PropsScene.h"
#include "level/props/RemoveOnTouch.h"

namespace {

class RemoveOnTouchTest : public PropsScene {
protected:
    void SetUp() override
    {
        PropsScene::SetUp();
        ball = Spawn("Ball1", {0, 2})->gameObject().AddComponent<RemoveOnTouch>();
        ball->gameObject().GetComponent<eng::Rigidbody2D>()->SetGravityScale(0.0f);
        ball->onRemoved.AddListener([this] { ++removed; });
        Spawn("BoardStatic", {0, 0}, R"({"size":{"x":4,"y":0.4}})");
        Frames(2);
    }
    RemoveOnTouch* ball = nullptr;
    int removed = 0;
};

TEST_F(RemoveOnTouchTest, ATapOnTheItemRemovesItOnceAndATapElsewhereDoesNothing)
{
    eng::Ref<eng::GameObject> object = &ball->gameObject();
    for (eng::Vec2 miss : {eng::Vec2{0, 0}, eng::Vec2{3, 2}}) { // the board beside it, empty space
        Pointer(eng::Input::PointerAction::Down, miss);
        Pointer(eng::Input::PointerAction::Up, miss);
        Frames(2);
    }
    EXPECT_TRUE(object);
    EXPECT_EQ(removed, 0);

    Pointer(eng::Input::PointerAction::Down, {0.3f, 2.2f});
    Frames(1);
    EXPECT_EQ(removed, 1);
    Pointer(eng::Input::PointerAction::Up, {0.3f, 2.2f});
    Frames(2);
    EXPECT_FALSE(object);
    EXPECT_EQ(removed, 1);
}

TEST_F(RemoveOnTouchTest, AFingerSlidingOntoTheItemDoesNotRemoveIt)
{
    eng::Ref<eng::GameObject> object = &ball->gameObject();
    Pointer(eng::Input::PointerAction::Down, {3, 2});
    Frames(1);
    Pointer(eng::Input::PointerAction::Move, {0, 2});
    Frames(3);
    Pointer(eng::Input::PointerAction::Up, {0, 2});
    Frames(1);
    EXPECT_TRUE(object);
    EXPECT_EQ(removed, 0);
}

} // namespace
