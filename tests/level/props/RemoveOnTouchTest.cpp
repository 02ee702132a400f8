/*
 * Checks which pointer gestures make a removable piece disappear and which leave it in place. A
 * test queues pointer events in world coordinates, runs frames so that they are handled, and reads
 * the outcome from the onRemoved count and an eng::Ref. The Ref is needed because the plain
 * pointer to the piece must not be used once the piece is gone.
 */
#include "PropsScene.h"
#include "level/props/RemoveOnTouch.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider2D.h"

namespace {

class RemoveOnTouchTest : public PropsScene {
protected:
    void SetUp() override
    {
        PropsScene::SetUp();
        ball = Spawn("Ball1", {0, 2})->gameObject().AddComponent<RemoveOnTouch>();
        // Without gravity the ball hovers at (0, 2), so the fixed tap points in the tests stay
        // valid however many frames run.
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
    // The count is already 1 before the finger lifts: the press removes the piece, and the release
    // that follows must not count again.
    EXPECT_EQ(removed, 1);
    Pointer(eng::Input::PointerAction::Up, {0.3f, 2.2f});
    Frames(2);
    EXPECT_FALSE(object);
    EXPECT_EQ(removed, 1);
}

TEST_F(RemoveOnTouchTest, WhileTheWorldIsFrozenATapLeavesTheItem)
{
    // The level editor and a paused game stop the clock; the piece is selected, not removed.
    eng::Ref<eng::GameObject> object = &ball->gameObject();
    eng::Time::timeScale = 0.0f;
    Pointer(eng::Input::PointerAction::Down, {0, 2});
    Pointer(eng::Input::PointerAction::Up, {0, 2});
    Frames(2);
    eng::Time::timeScale = 1.0f;
    EXPECT_TRUE(object);
    EXPECT_EQ(removed, 0);
    Pointer(eng::Input::PointerAction::Down, {0, 2});
    Frames(2);
    EXPECT_FALSE(object) << "a tap once the clock runs again removes it";
}

TEST_F(RemoveOnTouchTest, AFingerSlidingOntoTheItemDoesNotRemoveIt)
{
    eng::Ref<eng::GameObject> object = &ball->gameObject();
    // The press lands in empty space; only the move and the release happen over the ball.
    Pointer(eng::Input::PointerAction::Down, {3, 2});
    Frames(1);
    Pointer(eng::Input::PointerAction::Move, {0, 2});
    Frames(3);
    Pointer(eng::Input::PointerAction::Up, {0, 2});
    Frames(1);
    EXPECT_TRUE(object);
    EXPECT_EQ(removed, 0);
}

TEST_F(PropsScene, TheRemovableBoardHoldsWhatLiesOnItUntilItIsTapped)
{
    eng::Ref<eng::GameObject> board = &Spawn("RemovableBoard", {0, 0}, R"({"size":{"x":3,"y":0.3}})")->gameObject();
    eng::GameObject* ball = eng::GameObject::Create("Stone");
    ball->transform().SetPosition({1, 0.8f});
    ball->AddComponent<eng::Rigidbody2D>();
    ball->AddComponent<eng::CircleCollider2D>()->SetRadius(0.3f);
    Frames(60);
    // The board's top is at 0.15 and the stone's radius is 0.3, so it settles near 0.45; the bound
    // of 0.3 leaves some slack.
    const float resting = ball->transform().position().y;
    EXPECT_GT(resting, 0.3f) << "held by the board";
    // A tap on the ball lying on it is no tap on the board.
    Pointer(eng::Input::PointerAction::Down, {1, resting});
    Pointer(eng::Input::PointerAction::Up, {1, resting});
    Frames(30);
    EXPECT_GT(ball->transform().position().y, 0.3f);
    EXPECT_TRUE(board);
    // The board spans x from -1.5 to 1.5 and the stone about 0.7 to 1.3, so this point hits the
    // board alone.
    Pointer(eng::Input::PointerAction::Down, {-1, 0});
    Pointer(eng::Input::PointerAction::Up, {-1, 0});
    Frames(60);
    EXPECT_FALSE(board);
    EXPECT_LT(ball->transform().position().y, -2.0f) << "nothing holds it now";
}

} // namespace
