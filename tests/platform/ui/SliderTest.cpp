#include <gtest/gtest.h>

#include <vector>

#include "UITestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"

using namespace eng;
using namespace eng::ui;

namespace {

// Output 200x100, one canvas unit per pixel: a slider across the whole width, 40 tall, with a
// fill area and a handle area stretched over it (the usual slider build).
class SliderTest : public uitest::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        SetOutputSize(200, 100);
        canvas = MakePixelCanvas();
        ui::Image* back = MakeImage(&canvas->gameObject(), "Slider", {0, 30, 200, 40});
        slider = back->gameObject().AddComponent<Slider>();
        auto stretched = [](GameObject* parent, const char* name) {
            GameObject* go = GameObject::Create(name, &parent->transform());
            auto* rt = go->AddComponent<RectTransform>();
            rt->Stretch();
            return rt;
        };
        RectTransform* fillArea = stretched(&back->gameObject(), "Fill Area");
        fill = stretched(&fillArea->gameObject(), "Fill");
        RectTransform* handleArea = stretched(&back->gameObject(), "Handle Area");
        handle = GameObject::Create("Handle", &handleArea->transform())->AddComponent<RectTransform>();
        handle->SetAnchors({0, 0}, {0, 1});
        handle->SetSizeDelta({20, 0});
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->onValueChanged().AddListener([this](float v) { values.push_back(v); });
    }

    Canvas* canvas = nullptr;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, TouchingAndDraggingSetTheValueAndMoveFillAndHandle)
{
    Input::QueuePointer(Input::PointerAction::Down, {50, 50});
    Frame();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EXPECT_NEAR(fill->canvasRect().w, 50.0f, 0.01f);
    EXPECT_NEAR(handle->canvasPosition().x, 50.0f, 0.01f);

    for (float x : {80.0f, 120.0f, 150.0f, 260.0f}) { // the last one beyond the end
        Input::QueuePointer(Input::PointerAction::Move, {x, 55});
        Frame();
    }
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Input::QueuePointer(Input::PointerAction::Move, {150, 55});
    Frame();
    Input::QueuePointer(Input::PointerAction::Up, {150, 55});
    Frame();
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    ASSERT_GE(values.size(), 3u);
    EXPECT_NEAR(values.front(), 0.25f, 1e-4f);
    EXPECT_NEAR(values.back(), 0.75f, 1e-4f);

    // Locked by a group: touches change nothing.
    slider->gameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
    Tap({20, 50});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
}

TEST_F(SliderTest, RangeWholeNumbersAndDirectionShapeTheValue)
{
    slider->SetMaxValue(10.0f);
    slider->SetWholeNumbers(true);
    Tap({66, 50}); // 3.3 of 10
    EXPECT_EQ(slider->value(), 3.0f);

    slider->SetDirection(Slider::Direction::RightToLeft);
    Tap({40, 50}); // 80 % from the right end
    EXPECT_EQ(slider->value(), 8.0f);
    EXPECT_NEAR(fill->canvasRect().x, 40.0f, 0.01f); // fills from the right
    EXPECT_NEAR(fill->canvasRect().w, 160.0f, 0.01f);

    // Narrowing the range keeps the value inside it, and says so.
    values.clear();
    slider->SetMaxValue(5.0f);
    EXPECT_EQ(slider->value(), 5.0f);
    EXPECT_EQ(values, (std::vector<float>{5.0f}));
    // Setting the same value again is no change.
    slider->SetValue(5.0f);
    EXPECT_EQ(values.size(), 1u);
    slider->SetValueWithoutNotify(1.0f);
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(SliderTest, AFilledImageFillShowsTheFractionAsItsFillAmount)
{
    // The ink bar: budget 10, 3.35 used.
    auto* img = fill->gameObject().AddComponent<ui::Image>();
    img->SetType(ui::Image::Type::Filled);
    fill->Stretch(); // as authored: the picture over the whole bar
    slider->SetMaxValue(10.0f);
    slider->SetValue(6.65f);
    EXPECT_NEAR(img->fillAmount(), 0.665f, 1e-5f);
    EXPECT_NEAR(fill->canvasRect().w, 200.0f, 0.01f); // the picture itself keeps its size

    // An empty range shows nothing and divides by nothing.
    slider->SetMaxValue(0.0f);
    EXPECT_EQ(slider->normalizedValue(), 0.0f);
    EXPECT_EQ(img->fillAmount(), 0.0f);
}

} // namespace
