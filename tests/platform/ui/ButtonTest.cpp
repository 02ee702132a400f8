#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

using namespace eng;
using namespace eng::ui;

namespace {

// Output 200x200 with one canvas unit per pixel; screen y runs down, canvas y up.
class ButtonTest : public uitest::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        SetOutputSize(200, 200);
        canvas = MakePixelCanvas();
    }

    // A button with a picture over the given canvas box; its clicks go to `clicks`.
    Button* MakeButton(GameObject* parent, const char* name, Rect box)
    {
        ui::Image* img = MakeImage(parent, name, box);
        auto* b = img->gameObject().AddComponent<Button>();
        b->onClick().AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    static Vec2 Screen(Vec2 canvasPoint) { return {canvasPoint.x, 200.0f - canvasPoint.y}; }

    Canvas* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(ButtonTest, ATapReachesOnlyTheFrontmostButtonUnderIt)
{
    MakeButton(&canvas->gameObject(), "Back", {0, 0, 100, 100});
    MakeButton(&canvas->gameObject(), "Front", {50, 50, 100, 100}); // later sibling: drawn over Back

    Tap(Screen({75, 75}));
    Tap(Screen({25, 25}));
    EXPECT_TRUE(EventSystem::Get().IsPointerOverGameObject());
    Tap(Screen({190, 190})); // nothing there: free for drawing strokes
    EXPECT_FALSE(EventSystem::Get().IsPointerOverGameObject());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));

    // A label on the front button does not catch the touch: it reaches the button's picture.
    auto* label = MakeBox(&canvas->gameObject().transform().Find("Front")->gameObject(), "Label", {0, 0, 100, 100})
                      ->AddComponent<Text>();
    label->SetText("Play");
    clicks.clear();
    Tap(Screen({120, 120}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));

    // Hidden objects catch nothing.
    canvas->gameObject().transform().Find("Front")->gameObject().SetActive(false);
    clicks.clear();
    Tap(Screen({75, 75}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Back"}));
}

TEST_F(ButtonTest, CanvasesStackByOverlayThenSortingOrder)
{
    Canvas* high = MakePixelCanvas("High", 5);
    Canvas* low = MakePixelCanvas("Low", -1); // made last, still behind
    Canvas* top = MakePixelCanvas("Top", -10);
    top->SetOnTop(true);
    MakeButton(&canvas->gameObject(), "Zero", {0, 0, 200, 200});
    MakeButton(&high->gameObject(), "Five", {0, 0, 100, 200});
    MakeButton(&low->gameObject(), "MinusOne", {0, 0, 200, 200});
    MakeButton(&top->gameObject(), "OnTop", {0, 0, 50, 50});

    Tap(Screen({150, 100}));
    Tap(Screen({60, 100}));
    Tap(Screen({10, 10}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Zero", "Five", "OnTop"}));
    EXPECT_EQ(Canvas::SortedCanvases(false), (std::vector<Canvas*>{low, canvas, high}));
}

TEST_F(ButtonTest, DisabledAndLockedButtonsSwallowTapsInsteadOfPassingThem)
{
    MakeButton(&canvas->gameObject(), "Behind", {0, 0, 200, 200});
    Button* greyed = MakeButton(&canvas->gameObject(), "Greyed", {0, 0, 100, 100});
    greyed->SetInteractable(false);
    Frame();
    EXPECT_EQ(greyed->targetGraphic()->stateTint(), Color(0.6f, 0.6f, 0.6f, 0.6f));

    Tap(Screen({50, 50}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(EventSystem::Get().IsPointerOverGameObject());
    greyed->Press(); // a scripted press obeys the same rule
    EXPECT_TRUE(clicks.empty());

    // With a disabled picture the grey art shows instead of a tint, and goes when usable again.
    const auto savedRoot = Resources::Root();
    Resources::SetRoot(std::string(INKFROG_SOURCE_DIR) + "/assets");
    auto grey = Sprite::Find("Sprites/UI/btn_grey");
    Resources::SetRoot(savedRoot);
    ASSERT_TRUE(grey);
    auto* face = static_cast<ui::Image*>(greyed->targetGraphic());
    greyed->SetDisabledSprite(*grey);
    EXPECT_EQ(face->activeSprite().path(), "Sprites/UI/btn_grey");
    EXPECT_EQ(face->stateTint(), Color::White());

    greyed->SetInteractable(true);
    EXPECT_TRUE(face->activeSprite().empty());
    Tap(Screen({50, 50}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Greyed"}));

    // A non-interactable group locks every button below it, still catching the touch.
    GameObject* panel = MakeBox(&canvas->gameObject(), "Panel", {100, 100, 100, 100});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Button* inPanel = MakeButton(panel, "InPanel", {0, 0, 100, 100});
    clicks.clear();
    Tap(Screen({150, 150}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(inPanel->IsInteractable());

    // A group that lets touches through: the tap reaches the button behind instead.
    group->SetInteractable(true);
    group->SetBlocksRaycasts(false);
    Tap(Screen({150, 150}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Behind"}));

    // A group ignoring its parents starts afresh below it.
    auto* inner = inPanel->gameObject().AddComponent<CanvasGroup>();
    inner->SetIgnoreParentGroups(true);
    clicks.clear();
    Tap(Screen({150, 150}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"InPanel"}));
}

TEST_F(ButtonTest, PressShrinksAndTintsUntilReleasedAndAReleaseElsewhereIsNoClick)
{
    Button* b = MakeButton(&canvas->gameObject(), "Play", {50, 50, 100, 100});
    b->transform().SetLocalScale({2, 2});
    Input::QueuePointer(Input::PointerAction::Down, Screen({100, 100}));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(b->isPressed());
    EXPECT_NEAR(b->transform().localScale().x, 2.0f * 0.95f, 1e-4f);
    EXPECT_EQ(b->targetGraphic()->stateTint(), Color(0.85f, 0.85f, 0.85f, 1.0f));

    // Slide off and let go: no click, and the button springs back to its own scale.
    Input::QueuePointer(Input::PointerAction::Move, Screen({190, 10}));
    Frame();
    Input::QueuePointer(Input::PointerAction::Up, Screen({190, 10}));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(b->transform().localScale(), (Vec2{2, 2}));
    EXPECT_EQ(b->targetGraphic()->stateTint(), Color::White());

    // A scale set by someone else mid-press (a pop-up's tween) is left alone.
    Input::QueuePointer(Input::PointerAction::Down, Screen({100, 100}));
    Frame();
    b->transform().SetLocalScale({0.5f, 0.5f});
    Input::QueuePointer(Input::PointerAction::Up, Screen({100, 100}));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(b->transform().localScale(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

} // namespace
