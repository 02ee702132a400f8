#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"

using namespace eng;
using namespace eng::ui;

namespace {

// Output 200x400, one canvas unit per pixel. The view covers canvas y 100..300 (screen y
// 100..300 too); its content is 1000 tall, hung from the view's top.
class ScrollRectTest : public uitest::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        SetOutputSize(200, 400);
        canvas = MakePixelCanvas();
        ui::Image* view = MakeImage(&canvas->gameObject(), "View", {0, 100, 200, 200});
        view->gameObject().AddComponent<Mask>();
        scroll = view->gameObject().AddComponent<ScrollRect>();
        GameObject* c = GameObject::Create("Content", &view->transform());
        content = c->AddComponent<RectTransform>();
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        scroll->SetContent(content);
        Frame();
    }

    static Vec2 Screen(Vec2 canvasPoint) { return {canvasPoint.x, 400.0f - canvasPoint.y}; }
    float ContentTop() const { return content->canvasRect().y + content->canvasRect().h; }

    // Presses at `from`, moves `steps` times by `step` pixels (one frame each), holds for
    // `hold` frames, releases.
    static void Drag(Vec2 from, Vec2 step, int steps, int hold)
    {
        Input::QueuePointer(Input::PointerAction::Down, from);
        Frame();
        Vec2 at = from;
        for (int i = 0; i < steps; ++i) {
            at += step;
            Input::QueuePointer(Input::PointerAction::Move, at);
            Frame();
        }
        for (int i = 0; i < hold; ++i) Frame();
        Input::QueuePointer(Input::PointerAction::Up, at);
        Frame();
    }

    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, ASlowDragMovesTheContentWithTheFingerAndStops)
{
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    std::vector<float> reported;
    scroll->onValueChanged().AddListener([&](float v) { reported.push_back(v); });

    Drag({100, 250}, {0, -10}, 10, 30); // finger 100 px up, then held still
    EXPECT_NEAR(ContentTop(), 400.0f, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 700.0f / 800.0f, 0.001f);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(ContentTop(), 400.0f, 1.0f); // no glide after a held finger
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back(), scroll->verticalNormalizedPosition(), 0.01f);
}

TEST_F(ScrollRectTest, AFlickGlidesOnAndSlowsToAStop)
{
    Drag({100, 290}, {0, -20}, 6, 0);
    const float atRelease = ContentTop();
    EXPECT_GT(scroll->velocity().y, 100.0f);
    for (int i = 0; i < 10; ++i) Frame();
    const float soon = ContentTop();
    EXPECT_GT(soon, atRelease + 5.0f);
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    const float stopped = ContentTop();
    Frame();
    EXPECT_EQ(ContentTop(), stopped);
    EXPECT_GE(scroll->verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, PullingPastAnEndStretchesThenSpringsBack)
{
    Input::QueuePointer(Input::PointerAction::Down, {100, 150});
    Frame();
    for (int i = 0; i < 10; ++i) {
        Input::QueuePointer(Input::PointerAction::Move, Vec2{100, 150} + Vec2{0, 10.0f * float(i + 1)});
        Frame();
    }
    // The finger went 100 down past the top: the content follows, but less.
    float pulled = 300.0f - ContentTop();
    EXPECT_GT(pulled, 10.0f);
    EXPECT_LT(pulled, 100.0f);
    Input::QueuePointer(Input::PointerAction::Up, {100, 250});
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_NEAR(ContentTop(), 300.0f, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 0.001f);

    // Clamped: the content stops at the end instead.
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag({100, 150}, {0, 10}, 10, 0);
    EXPECT_NEAR(ContentTop(), 300.0f, 0.01f);
}

TEST_F(ScrollRectTest, NormalizedPositionAndTheWheelMoveTheContent)
{
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->canvasRect().y, 100.0f, 0.01f); // the content's bottom at the view's
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
    EXPECT_NEAR(content->canvasRect().y, 100.0f - 200.0f, 0.01f);
    scroll->SetVerticalNormalizedPosition(3.0f); // beyond the end: the top
    EXPECT_NEAR(ContentTop(), 300.0f, 0.01f);

    // One notch towards the player shows what is below: the content goes up.
    scroll->SetScrollSensitivity(80.0f);
    Input::QueuePointer(Input::PointerAction::Move, {100, 200});
    Input::QueueWheel(-1.0f);
    Frame();
    EXPECT_NEAR(ContentTop(), 380.0f, 0.01f);
    // A wheel over nothing scrollable does nothing.
    Input::QueuePointer(Input::PointerAction::Move, {100, 380});
    Input::QueueWheel(-1.0f);
    Frame();
    EXPECT_NEAR(ContentTop(), 380.0f, 0.01f);

    // Content shorter than the view has nothing to scroll.
    content->SetSizeDelta({0, 150});
    scroll->SetVerticalNormalizedPosition(0.0f);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(ContentTop(), 300.0f, 0.5f);
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollRectTest, ButtonsInTheContentClickOnATapButNotOnADragOrOutsideTheView)
{
    int clicks = 0;
    // 20..80 below the content's top at first: canvas y 220..280, inside the view; the second
    // button hangs below the view (canvas y 20..80) where the mask hides it.
    auto makeButton = [&](const char* name, float fromTop) {
        GameObject* go = GameObject::Create(name, &content->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetAnchoredPosition({0, -fromTop});
        rt->SetSizeDelta({0, 60});
        go->AddComponent<ui::Image>();
        go->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    };
    makeButton("Near", 20);
    makeButton("Hidden", 220);

    Tap(Screen({100, 250}));
    EXPECT_EQ(clicks, 1);
    Tap(Screen({100, 50})); // below the view
    EXPECT_EQ(clicks, 1);

    Drag(Screen({100, 250}), {0, -15}, 6, 0); // starts on the button, becomes a scroll
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(ContentTop(), 380.0f);

    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(1.0f - 200.0f / 800.0f); // 200 up: Hidden now at 220..280
    Tap(Screen({100, 250}));
    EXPECT_EQ(clicks, 2);
}

} // namespace
