#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "UITestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace eng;
using namespace eng::ui;

namespace {

::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected, float tolerance = 0.01f)
{
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.w - expected.w) <= tolerance && std::abs(actual.h - expected.h) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rect (" << actual.x << ", " << actual.y << ", " << actual.w << ", " << actual.h
                                         << "), expected (" << expected.x << ", " << expected.y << ", " << expected.w
                                         << ", " << expected.h << ")";
}

::testing::AssertionResult VecNear(Vec2 actual, Vec2 expected, float tolerance = 0.01f)
{
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << "), expected (" << expected.x << ", "
                                         << expected.y << ")";
}

class RectTransformTest : public uitest::UITest {};

TEST_F(RectTransformTest, CanvasScaleMatchesWidthHeightOrBetween)
{
    const Vec2 ref = Canvas::REFERENCE_RESOLUTION;
    struct Case {
        PixelSize output;
        float match;
        float scale;
    } cases[] = {
        {{1242, 2208}, 0.5f, 1.0f},
        {{621, 1104}, 0.0f, 0.5f},
        {{621, 1104}, 1.0f, 0.5f},
        {{1080, 2340}, 0.0f, 1080.0f / 1242.0f},  // tall phone by width
        {{1080, 2340}, 1.0f, 2340.0f / 2208.0f},  // ... by height
        {{1536, 2048}, 1.0f, 2048.0f / 2208.0f},  // tablet by height
        // Halfway between is the geometric mean: a landscape window of the reference's
        // transposed shape keeps scale 1, not the arithmetic mean of 1.78 and 0.56.
        {{2208, 1242}, 0.5f, 1.0f},
        {{0, 0}, 0.5f, 1.0f}, // a minimised window does not divide by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.output.width << "x" << c.output.height << " match " << c.match);
        EXPECT_NEAR(Canvas::ScaleFor(c.output, ref, c.match), c.scale, 1e-4f);
    }

    SetOutputSize(540, 1170);
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->SetMatchWidthOrHeight(0.0f);
    EXPECT_NEAR(canvas->size().x, 1242.0f, 0.01f);
    EXPECT_NEAR(canvas->size().y, 1170.0f * 1242.0f / 540.0f, 0.05f);
    EXPECT_TRUE(VecNear(canvas->CanvasToScreen({0, 0}), {0, 1170}));
    EXPECT_TRUE(VecNear(canvas->ScreenToCanvas(canvas->CanvasToScreen({300, 700})), {300, 700}));
}

// The same layout on a phone, a tall phone, a tablet and a landscape desktop window: anchored
// elements keep to their corners and stretched ones follow the canvas edges.
TEST_F(RectTransformTest, AnchorsAndPivotsPlaceBoxesOnEveryWindowShape)
{
    struct Layout {
        const char* name;
        std::function<void(RectTransform&)> setup;
        std::function<Rect(Vec2 canvas)> expected;
    } layouts[] = {
        {"centred",
         [](RectTransform& r) { r.SetSizeDelta({200, 100}); },
         [](Vec2 c) { return Rect(c.x / 2 - 100, c.y / 2 - 50, 200, 100); }},
        {"top-right corner with pivot at its own corner",
         [](RectTransform& r) {
             r.SetAnchors({1, 1}, {1, 1});
             r.SetPivot({1, 1});
             r.SetAnchoredPosition({-10, -20});
             r.SetSizeDelta({100, 50});
         },
         [](Vec2 c) { return Rect(c.x - 110, c.y - 70, 100, 50); }},
        {"bottom-left corner with centred pivot",
         [](RectTransform& r) {
             r.SetAnchors({0, 0}, {0, 0});
             r.SetAnchoredPosition({60, 40});
             r.SetSizeDelta({100, 50});
         },
         [](Vec2) { return Rect(10, 15, 100, 50); }},
        {"stretched with margins",
         [](RectTransform& r) { r.Stretch(10, 20, 30, 40); },
         [](Vec2 c) { return Rect(10, 30, c.x - 30, c.y - 70); }},
        {"top bar stretched across",
         [](RectTransform& r) {
             r.SetAnchors({0, 1}, {1, 1});
             r.SetPivot({0.5f, 1});
             r.SetSizeDelta({-40, 150});
         },
         [](Vec2 c) { return Rect(20, c.y - 150, c.x - 40, 150); }},
        {"left column stretched up and down, pivot off centre",
         [](RectTransform& r) {
             r.SetAnchors({0, 0}, {0, 1});
             r.SetPivot({0, 0.25f});
             r.SetAnchoredPosition({5, 10});
             r.SetSizeDelta({80, -100});
         },
         // the pivot, a quarter up the column, sits 10 above the anchor point a quarter up the canvas
         [](Vec2 c) { return Rect(5, 35, 80, c.y - 100); }},
    };
    const PixelSize windows[] = {{540, 960}, {540, 1170}, {768, 1024}, {1280, 720}};
    for (PixelSize window : windows) {
        SetOutputSize(window.width, window.height);
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        for (const Layout& l : layouts) {
            SCOPED_TRACE(::testing::Message() << l.name << " on " << window.width << "x" << window.height);
            GameObject* go = GameObject::Create(l.name, &canvas->transform());
            auto* rt = go->AddComponent<RectTransform>();
            l.setup(*rt);
            Rect expected = l.expected(canvas->size());
            EXPECT_TRUE(RectNear(rt->canvasRect(), expected));
            // Output pixels: the canvas scale, y flipped.
            float s = canvas->scaleFactor();
            EXPECT_TRUE(RectNear(rt->screenRect(),
                                 Rect(expected.x * s, float(window.height) - (expected.y + expected.h) * s, expected.w * s,
                                      expected.h * s),
                                 0.05f));
        }
        World::Get().DestroyImmediate(&canvas->gameObject());
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsBoxScaleAndRotation)
{
    SetOutputSize(1000, 2000);
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->SetReferenceResolution({1000, 2000});
    GameObject* panel = GameObject::Create("Panel", &canvas->transform());
    auto* prt = panel->AddComponent<RectTransform>();
    prt->SetSizeDelta({400, 200});
    panel->transform().SetLocalScale({2, 2});
    panel->transform().SetLocalRotation(90);

    // A point element at the panel's top-right anchor: (200, 100) from the pivot, doubled and
    // turned a quarter counter-clockwise.
    GameObject* dot = GameObject::Create("Dot", &panel->transform());
    auto* drt = dot->AddComponent<RectTransform>();
    drt->SetAnchors({1, 1}, {1, 1});
    drt->SetSizeDelta({0, 0});
    EXPECT_TRUE(VecNear(drt->canvasPosition(), Vec2{500, 1000} + Vec2{-200, 400}));

    // An object without a RectTransform fills its parent exactly.
    GameObject* fill = GameObject::Create("Fill", &panel->transform());
    GameObject* inner = GameObject::Create("Inner", &fill->transform());
    auto* irt = inner->AddComponent<RectTransform>();
    irt->Stretch(0, 0, 0, 0);
    EXPECT_TRUE(RectNear(irt->rect(), Rect(-200, -100, 400, 200)));
    Vec2 corners[4];
    irt->GetWorldCorners(corners);
    EXPECT_TRUE(VecNear(corners[0], Vec2{500 + 200, 1000 - 400})); // bottom-left turned to the lower right
    EXPECT_TRUE(VecNear(corners[2], Vec2{500 - 200, 1000 + 400}));

    // Screen points come back to the element's own units through the same chain.
    Vec2 local;
    ASSERT_TRUE(irt->ScreenToLocal(canvas->CanvasToScreen(Vec2{500, 1000} + Vec2{-20, 60}), local));
    EXPECT_TRUE(VecNear(local, {30, 10}));
    EXPECT_TRUE(irt->ContainsScreenPoint(canvas->CanvasToScreen({500 - 190, 1000})));
    EXPECT_FALSE(irt->ContainsScreenPoint(canvas->CanvasToScreen({500 - 210, 1000})));

    // A collapsed scale has no inverse: nothing is inside it, and nothing breaks.
    panel->transform().SetLocalScale({0, 2});
    EXPECT_FALSE(irt->ContainsScreenPoint(canvas->CanvasToScreen({500, 1000})));
}

TEST_F(RectTransformTest, EdgeAndSizeSettersMoveOnlyWhatTheySay)
{
    SetOutputSize(1242, 2208);
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto* rt = GameObject::Create("Box", &canvas->transform())->AddComponent<RectTransform>();
    rt->SetPivot({0.25f, 0.75f});
    rt->SetAnchoredPosition({30, -40});
    rt->SetSizeDelta({200, 100});
    const Rect before = rt->canvasRect();

    rt->SetOffsetMin(rt->offsetMin() - Vec2{10, 20}); // left edge 10 further left, bottom 20 lower
    EXPECT_TRUE(RectNear(rt->canvasRect(), Rect(before.x - 10, before.y - 20, before.w + 10, before.h + 20)));
    rt->SetOffsetMax(rt->offsetMax() + Vec2{5, 0});
    EXPECT_TRUE(RectNear(rt->canvasRect(), Rect(before.x - 10, before.y - 20, before.w + 15, before.h + 20)));

    // Under stretching anchors the size asked for is the size obtained.
    rt->SetAnchors({0, 0}, {0.5f, 1});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 120);
    EXPECT_TRUE(VecNear(rt->size(), {300, 120}));

    // Placing the pivot at a canvas point works under a scaled, moved parent.
    GameObject* parent = GameObject::Create("Parent", &canvas->transform());
    parent->AddComponent<RectTransform>()->SetAnchoredPosition({100, 50});
    parent->transform().SetLocalScale({3, 3});
    auto* child = GameObject::Create("Child", &parent->transform())->AddComponent<RectTransform>();
    child->SetCanvasPosition({200, 300});
    EXPECT_TRUE(VecNear(child->canvasPosition(), {200, 300}));

    // The Transform's local position adds to the anchored position (templates' "position").
    Vec2 at = child->canvasPosition();
    child->transform().SetLocalPosition({10, 0});
    EXPECT_TRUE(VecNear(child->canvasPosition(), at + Vec2{30, 0}));
}

} // namespace
