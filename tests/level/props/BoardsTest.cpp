/*
 * Spawns boards and hot pieces in a physics scene, drops candy or a ball on them, steps frames and
 * checks sizes, resting heights and contact reports. A piece gets its data as JSON when spawned
 * and takes its size from it on the first frame. Touches arrive through onContact listeners, which
 * collect the touching objects in vectors that are read once the frames have run.
 */
#include <vector>

#include "PropsScene.h"
#include "level/props/BoardStatic.h"
#include "level/props/HotItem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace {

class BoardsTest : public PropsScene {};

TEST_F(BoardsTest, ASizedBoardDrawsAndCollidesAtItsSize)
{
    auto* board = Spawn<BoardStatic>("BoardStatic", {0, 0}, R"({"size":{"x":3,"y":0.4}})");
    // Candy over the board's ends: just inside lands on it, just outside falls past.
    eng::Rigidbody2D* inside = Drop({1.38f, 1.0f});
    // The board is 3 wide, so its ends are at 1.5 either way: 1.38 is 0.12 inside and 1.62 is 0.12
    // outside.
    eng::Rigidbody2D* outside = Drop({1.62f, 1.0f});
    Frames(90);
    EXPECT_EQ(board->spriteRenderer->size(), (eng::Vec2{3, 0.4f}));
    EXPECT_EQ(board->boxCollider->size(), (eng::Vec2{3, 0.4f}));
    // Half the board's 0.4 height puts its top at 0.2; a resting drop's centre is 0.11 above that.
    EXPECT_NEAR(inside->position().y, 0.2f + 0.11f, 0.03f);
    EXPECT_LT(outside->position().y, -1.0f);
}

TEST_F(BoardsTest, SizingWaitsForTheFirstFrameAndFollowsEditsInTheDesignView)
{
    auto* board = Spawn<BoardStatic>("BoardStatic", {0, 0}, R"({"size":{"x":5,"y":0.6}})");
    EXPECT_EQ(board->boxCollider->size(), (eng::Vec2{2, 0.3f})); // the template's until it runs
    Frames(1);
    EXPECT_EQ(board->boxCollider->size(), (eng::Vec2{5, 0.6f}));
    board->data.size = {1, 1};
    // No frame runs after this call, so the new size has to be applied by the call itself.
    board->OnDataUpdatedInEditor();
    EXPECT_EQ(board->spriteRenderer->size(), (eng::Vec2{1, 1}));
    EXPECT_EQ(board->boxCollider->size(), (eng::Vec2{1, 1}));
}

// Every hot piece reports the candy that runs into it, with the drop itself, once per touch.
TEST_F(BoardsTest, HotItemsReportTheDropsThatTouchThem)
{
    const char* kinds[] = {"HotBoardStatic", "InvisibleHotBoardStatic", "HotBallStatic1", "HotLoveStatic1", "HotTriangleStatic1"};
    float x = -4.0f;
    struct Watch {
        const char* kind;
        std::vector<eng::GameObject*> touched;
        eng::GameObject* drop;
    };
    std::vector<Watch> watches;
    // The listeners below hold references to elements of this vector. Growing it past its capacity
    // would move the elements and leave those references dangling, so room for all of them is made
    // first.
    watches.reserve(std::size(kinds));
    for (const char* kind : kinds) {
        // Kinds with "Board" in their name get a size; the others are spawned with empty data.
        auto* hot = Spawn<HotItem>(kind, {x, 0}, std::string(kind).find("Board") != std::string::npos ? R"({"size":{"x":1.5,"y":0.3}})" : "");
        ASSERT_NE(hot, nullptr) << kind;
        watches.push_back({kind, {}, &Drop({x + 0.05f, 1.2f})->gameObject()});
        Watch& w = watches.back();
        hot->onContact.AddListener([&w](eng::GameObject* other) { w.touched.push_back(other); });
        x += 2.0f;
    }
    Frames(60);
    for (const Watch& w : watches) {
        // Only the first report is compared, so a drop that bounces and touches again does not
        // fail the test.
        ASSERT_FALSE(w.touched.empty()) << w.kind;
        EXPECT_EQ(w.touched.front(), w.drop) << w.kind;
    }
}

TEST_F(BoardsTest, TheLandingBoardReportsWhatLandsOnItOnlyWhenTheTouchBegins)
{
    auto* board = Spawn<BoardStatic>("BoardStatic", {0, 0}, R"({"size":{"x":3,"y":0.4}})");
    std::vector<eng::GameObject*> touched;
    board->onContact.AddListener([&](eng::GameObject* other) { touched.push_back(other); });
    eng::Rigidbody2D* ball = Spawn("Ball1", {0, 1.0f})->gameObject().GetComponent<eng::Rigidbody2D>();
    Frames(30);
    EXPECT_FLOAT_EQ(ball->position().y, 1.0f); // loose pieces wait for the simulation
    EXPECT_TRUE(touched.empty());
    StartSimulation(ball->gameObject());
    Frames(120); // lands, settles and rests
    ASSERT_FALSE(touched.empty());
    EXPECT_EQ(touched.front(), &ball->gameObject());
    // Bounces while landing may each have reported, so the count is taken once the ball has
    // settled and must then stay the same, rather than being expected to equal 1.
    size_t afterLanding = touched.size();
    Frames(60);
    EXPECT_EQ(touched.size(), afterLanding);
    EXPECT_NEAR(ball->position().y, 0.2f + 0.48f, 0.03f);
}

} // namespace
