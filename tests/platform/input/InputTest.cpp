/*
 * Follows pointer input from a queue or a script, through the state that game code polls, to the
 * handlers on objects. A test queues events, runs a whole world frame and then looks at the
 * outcome, so the order of queueing and frames is what is being tested. World, Input and both
 * systems are shared by the whole process, so the fixture resets them around each test. Fake
 * raycasters choose the object under the pointer, and handler components append to one global list
 * whose order is compared. A second fixture places the game in part of the window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

using namespace eng;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        World::Get().Reset();
        Input::Reset();
        World::Get().AddSystem(&InputSystem::Get());
        World::Get().AddSystem(&EventSystem::Get());
    }
    // The systems outlive the fixture, so they are taken out of the world again. Playing an empty
    // script replaces whatever a test left running, which could otherwise feed events to the next
    // test.
    void TearDown() override
    {
        World::Get().RemoveSystem(&InputSystem::Get());
        World::Get().RemoveSystem(&EventSystem::Get());
        InputSystem::Get().Play({});
        World::Get().Reset();
        Input::Reset();
    }
    // Queued input shows up in the polled state only after a frame, so tests queue first, call
    // this, then read.
    static void Frame() { World::Get().Frame(1.0f / 60.0f); }
};

TEST_F(InputTest, ATapWithinOneFrameShowsAsDownThenUpOnTheNextFrame)
{
    Input::QueuePointer(Input::PointerAction::Down, {10, 20});
    Input::QueuePointer(Input::PointerAction::Up, {12, 20});
    // Both events are already waiting, but this frame takes only the press: the position is (10,
    // 20), not the release's (12, 20). Code that polls once per frame therefore cannot miss a
    // quick tap.
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{10, 20}));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{12, 20}));
    // Nothing is queued any more. The up flag must clear by itself, since it marks a single frame.
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST(ScriptedInputParse, RejectsMalformedScriptsWithAReason)
{
    // The expected text is just a fragment of the message, so the wording around it may change.
    // Among the positions, 3e38 still fits a float while -1e300 does not, and 100001 shows that
    // the bound is far tighter than the float range.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"events": [{"t": 1, "type": "jump", "x": 0, "y": 0}]})", "unknown event type"},
        {R"([{"type": "down", "x": 0, "y": 0}])", "needs a time"},
        {R"([{"t": 0, "type": "down"}])", "needs \"x\" and \"y\""},
        {R"({"space": "moon", "events": []})", "\"space\""},
        {R"([{"t": 0, "type": "key", "key": "nokey"}])", "unknown key"},
        // Far-off or infinite positions would reach the physics' ray casts.
        {R"([{"t": 0, "type": "down", "x": 3e38, "y": 0}])", "must lie within"},
        {R"([{"t": 0, "type": "down", "x": 0, "y": -1e300}])", "must lie within"},
        {R"([{"t": 0, "type": "down", "x": 0, "y": 100001}])", "must lie within"},
        // A number where a word belongs is refused, not thrown.
        {R"([{"t": 0, "type": 10.5, "x": 0, "y": 0}])", "\"type\" must be text"},
        {R"([{"t": 0, "type": "down", "x": 0, "y": 0, "space": 1}])", "\"space\" must be text"},
        {R"({"space": [], "events": []})", "\"space\" must be text"},
        {R"([{"t": 0, "type": "key", "key": 5}])", "\"key\" must be text"},
    };
    for (auto& c : cases) {
        // A new object and error string for each case keep one failure from showing up in the
        // next.
        ScriptedInput s;
        std::string error;
        EXPECT_FALSE(s.Load(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    }
}

TEST_F(InputTest, ScriptPlaysThroughTheSamePathInWorldCoordinates)
{
    // Scales by 100 and flips y: world (1, 2) becomes (600, 800) and (2, 2) becomes (700, 800).
    Input::SetWorldToScreen([](Vec2 w) { return Vec2{w.x * 100 + 500, 1000 - w.y * 100}; });
    ScriptedInput s;
    std::string error;
    // The up event carries no point, so the release happens where the move left the pointer, at x
    // 700.
    ASSERT_TRUE(s.Load(R"({"space": "world", "events": [
        {"frame": 1, "type": "down", "x": 1, "y": 2},
        {"frame": 3, "type": "move", "x": 2, "y": 2},
        {"frame": 5, "type": "up"}]})", error)) << error;
    InputSystem::Get().Play(s);
    std::vector<std::string> seen;
    // Eight frames run past the last event, at frame 5, so the script can also report that it has
    // finished.
    for (int i = 0; i < 8; ++i) {
        Frame();
        if (Input::GetMouseButtonDown(0)) seen.push_back("down@" + std::to_string(int(Input::mousePosition().x)));
        if (Input::GetMouseButtonUp(0)) seen.push_back("up@" + std::to_string(int(Input::mousePosition().x)));
    }
    Input::SetWorldToScreen(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"down@600", "up@700"}));
    EXPECT_TRUE(InputSystem::Get().scriptFinished());
}

// A fake raycaster: everything inside a rectangle hits its object.
struct BoxRaycaster : IPointerRaycaster {
    // Not owned; the object must exist for as long as this raycaster is registered.
    GameObject* object = nullptr;
    float minX = 0, maxX = 100;
    int priority = 0;
    bool ui = false;
    void Raycast(Vec2 p, std::vector<RaycastResult>& out) override
    {
        // Only x is tested, with both ends included, so the area is a vertical strip of unlimited
        // height.
        if (p.x >= minX && p.x <= maxX) out.push_back({object, priority, 0, 0, {}, ui});
    }
};

// Global because the components are created by AddComponent and hold no link to the test. Each
// test that uses it clears it first.
std::vector<std::string> g_Events;
// Puts the receiving object's name in each entry, so the list shows which object won as well as
// what happened.
struct Handler : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    void OnPointerDown(PointerEventData&) override { g_Events.push_back(gameObject().name() + ".down"); }
    void OnPointerUp(PointerEventData&) override { g_Events.push_back(gameObject().name() + ".up"); }
    void OnPointerClick(PointerEventData&) override { g_Events.push_back(gameObject().name() + ".click"); }
};
// Implements only the drag interfaces, so presses and clicks on a child are left to the child's
// own handler.
struct Dragger : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    void OnBeginDrag(PointerEventData&) override { g_Events.push_back("begin"); }
    void OnDrag(PointerEventData&) override { g_Events.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { g_Events.push_back("end"); }
};

TEST_F(InputTest, TopmostObjectTakesThePressAndAClickNeedsReleaseOverIt)
{
    g_Events.clear();
    auto* back = GameObject::Create("Back");
    back->AddComponent<Handler>();
    auto* front = GameObject::Create("Front");
    auto* child = GameObject::Create("Label", &front->transform()); // the handler sits on the parent
    front->AddComponent<Handler>();
    BoxRaycaster world, ui;
    world.object = back;
    ui.object = child;
    // At x 20 both raycasters report a hit, and this higher priority puts the label in front of
    // Back.
    ui.priority = 10;
    ui.ui = true;
    ui.maxX = 50;
    EventSystem::Get().AddRaycaster(&world);
    EventSystem::Get().AddRaycaster(&ui);

    Input::QueuePointer(Input::PointerAction::Down, {20, 0});
    Frame();
    EXPECT_TRUE(EventSystem::Get().IsPointerOverGameObject());
    Input::QueuePointer(Input::PointerAction::Up, {20, 0});
    Frame();
    // Pressed over the front control, released outside it: no click.
    Input::QueuePointer(Input::PointerAction::Down, {20, 0});
    Frame();
    // x 80 is past the ui strip (0 to 50) but inside the world strip (0 to 100), so the release
    // lands over Back. Front still gets the up that belongs to its press, without a click, and
    // Back gets nothing.
    Input::QueuePointer(Input::PointerAction::Up, {80, 0});
    Frame();
    // The raycasters are locals registered by address, so they have to be removed before this
    // function returns.
    EventSystem::Get().RemoveRaycaster(&world);
    EventSystem::Get().RemoveRaycaster(&ui);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"Front.down", "Front.up", "Front.click", "Front.down", "Front.up"}));
}

TEST_F(InputTest, DragBeginsPastTheThresholdAndCancelsTheClickOfAChildControl)
{
    g_Events.clear();
    auto* scroll = GameObject::Create("Scroll");
    scroll->AddComponent<Dragger>();
    auto* button = GameObject::Create("Button", &scroll->transform());
    button->AddComponent<Handler>();
    BoxRaycaster r;
    r.object = button;
    // Wide enough that the pointer stays over the button throughout, so the missing click can only
    // come from the drag.
    r.maxX = 1000;
    EventSystem::Get().AddRaycaster(&r);
    Input::QueuePointer(Input::PointerAction::Down, {10, 10});
    Frame();
    Input::QueuePointer(Input::PointerAction::Move, {14, 10}); // below the threshold
    Frame();
    // Now 30 pixels from the press, where the last move was 4. Begin and the first drag both
    // arrive in this frame, and they go to the parent because the button handles no drags.
    Input::QueuePointer(Input::PointerAction::Move, {40, 10});
    Frame();
    Input::QueuePointer(Input::PointerAction::Up, {40, 10});
    Frame();
    EventSystem::Get().RemoveRaycaster(&r);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"Button.down", "begin", "drag", "Button.up", "end"}));
}


// A wide window draws the game in a column 300 pixels in from the left, 200 wide.
class InputInGameAreaTest : public InputTest {
protected:
    // The base runs first because it resets Input; the area is set afterwards so that the reset
    // cannot undo it. TearDown goes in the opposite order.
    void SetUp() override
    {
        InputTest::SetUp();
        Input::SetGameArea([] { return Rect{300, 0, 200, 400}; });
    }
    void TearDown() override
    {
        Input::SetGameArea(nullptr);
        InputTest::TearDown();
    }
};

TEST_F(InputInGameAreaTest, WindowPointsAreTakenInTheAreaAndPressesBesideItReachNothing)
{
    struct Case {
        const char* what;
        Vec2 down, up;
        bool pressed;
        Vec2 at; // where the game sees the press
    };
    // The area takes x from 300 up to but not including 500, and y from 0 up to but not including
    // 400. So (300, 0) counts, while (500, 100) and (350, 400) do not. A point inside is shifted
    // by the area's corner: (350, 100) becomes (50, 100).
    for (Case c : {Case{"in the column", {350, 100}, {350, 100}, true, {50, 100}},
                   Case{"on its left edge", {300, 0}, {300, 0}, true, {0, 0}},
                   Case{"left bar", {299, 100}, {299, 100}, false, {}},
                   Case{"right bar", {500, 100}, {500, 100}, false, {}},
                   Case{"below the output", {350, 400}, {350, 400}, false, {}},
                   Case{"from a bar into the column", {100, 100}, {350, 100}, false, {}}}) {
        SCOPED_TRACE(c.what);
        Input::QueueOutputPointer(Input::PointerAction::Down, c.down);
        Frame();
        EXPECT_EQ(Input::GetMouseButtonDown(0), c.pressed);
        if (c.pressed) {
            EXPECT_EQ(Input::mousePosition(), c.at);
        }
        // In the last case this point is inside the column, but its press was not, so the release
        // must be dropped as well.
        Input::QueueOutputPointer(Input::PointerAction::Up, c.up);
        Frame();
        EXPECT_EQ(Input::GetMouseButtonUp(0), c.pressed) << "the release goes with its press";
        EXPECT_FALSE(Input::GetMouseButton(0));
    }
    // After a press in a bar, the next press in the column is a whole tap again.
    Input::QueueOutputPointer(Input::PointerAction::Down, {400, 10});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputInGameAreaTest, ScriptedWindowPointsGoThroughTheAreaAndWorldPointsDoNot)
{
    // World (5, 4) becomes (50, 40). Taking off the area's 300 as well would give x -250.
    Input::SetWorldToScreen([](Vec2 world) { return world * 10.0f; }); // already in the game's pixels
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.Load(R"([{"frame":0,"type":"down","x":320,"y":40},{"frame":1,"type":"up"},
                                   {"frame":2,"type":"down","x":5,"y":4,"space":"world"},{"frame":3,"type":"up"}])",
                                error))
        << error;
    InputSystem::Get().Play(std::move(script));
    // Runs the script's frame 0. The window point (320, 40) loses the area's left edge of 300 and
    // becomes (20, 40).
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vec2(20, 40));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "the release without a point keeps the window point";
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vec2(50, 40));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(50, 40)) << "the release keeps the world point, not moved again";
    Input::SetWorldToScreen(nullptr);
}

} // namespace
