#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UITestSupport.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace eng;
using namespace eng::ui;

namespace {

::testing::AssertionResult RectNear(const Rect& a, const Rect& e)
{
    if (std::abs(a.x - e.x) < 0.01f && std::abs(a.y - e.y) < 0.01f && std::abs(a.w - e.w) < 0.01f && std::abs(a.h - e.h) < 0.01f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.w << ", " << a.h << "), expected ("
                                         << e.x << ", " << e.y << ", " << e.w << ", " << e.h << ")";
}

// Output 1000x1000, one canvas unit per pixel. The group's box is canvas (0, 0)-(w, h); child
// rectangles are checked in canvas units (y up), measured here from the box's top.
class LayoutGroupTest : public uitest::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        SetOutputSize(1000, 1000);
        canvas = MakePixelCanvas();
    }
    GameObject* Box(float w, float h) { return MakeBox(&canvas->gameObject(), "Group", {0, 1000 - h, w, h}); }
    std::vector<RectTransform*> Children(GameObject* parent, int n, Vec2 size)
    {
        std::vector<RectTransform*> out;
        for (int i = 0; i < n; ++i) {
            auto* rt = GameObject::Create("Child", &parent->transform())->AddComponent<RectTransform>();
            rt->SetSizeDelta(size);
            out.push_back(rt);
        }
        return out;
    }
    // A rectangle given from the top of the output (y down) as canvas units (y up).
    static Rect FromTop(float x, float top, float w, float h) { return Rect(x, 1000 - top - h, w, h); }

    Canvas* canvas = nullptr;
};

TEST_F(LayoutGroupTest, AVerticalGroupStacksChildrenWithPaddingSpacingAndAlignment)
{
    GameObject* box = Box(200, 400);
    auto* group = box->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    group->SetChildControl(true, false);
    group->SetChildForceExpand(true, false);
    group->SetChildAlignment(Alignment::UpperCenter);
    auto kids = Children(box, 3, {60, 50});
    kids[1]->SetSizeDelta({60, 100});
    GameObject* hidden = GameObject::Create("Hidden", &box->transform());
    hidden->AddComponent<RectTransform>();
    hidden->SetActive(false); // takes no room
    kids[2]->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    kids[2]->SetAnchoredPosition({7, 7});

    Frame();
    EXPECT_TRUE(RectNear(kids[0]->canvasRect(), FromTop(10, 30, 170, 50)));
    EXPECT_TRUE(RectNear(kids[1]->canvasRect(), FromTop(10, 85, 170, 100)));
    // Ignoring the layout: left where it was (centred in the box, 7 off).
    EXPECT_TRUE(RectNear(kids[2]->canvasRect(), Rect(100 - 30 + 7, 800 - 25 + 7, 60, 50)));

    // Alignment places the stack when the children do not fill the box.
    group->SetChildAlignment(Alignment::LowerRight);
    group->SetChildControl(false, false);
    kids[0]->SetSizeDelta({60, 50}); // uncontrolled children keep whatever size they have
    kids[1]->SetSizeDelta({60, 100});
    Canvas::ForceUpdateCanvases();
    // Inner box 170 x 330 from (10, 30); stack 155 tall at its bottom, children right-aligned.
    EXPECT_TRUE(RectNear(kids[0]->canvasRect(), FromTop(120, 30 + 330 - 155, 60, 50)));
    EXPECT_TRUE(RectNear(kids[1]->canvasRect(), FromTop(120, 30 + 330 - 100, 60, 100)));
}

TEST_F(LayoutGroupTest, AHorizontalGroupSharesRoomByFlexibilityAndShrinksToTheMinimum)
{
    GameObject* box = Box(300, 100);
    auto* group = box->AddComponent<HorizontalLayoutGroup>();
    group->SetChildControl(true, true);
    group->SetChildForceExpand(false, true);
    auto kids = Children(box, 3, {10, 10});
    const float flexible[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        auto* e = kids[size_t(i)]->gameObject().AddComponent<LayoutElement>();
        e->minWidth = 20;
        e->preferredWidth = 50;
        e->flexibleWidth = flexible[i];
    }
    Frame();
    // 150 left over after the preferred widths goes 0 : 1 : 2.
    EXPECT_TRUE(RectNear(kids[0]->canvasRect(), FromTop(0, 0, 50, 100)));
    EXPECT_TRUE(RectNear(kids[1]->canvasRect(), FromTop(50, 0, 100, 100)));
    EXPECT_TRUE(RectNear(kids[2]->canvasRect(), FromTop(150, 0, 150, 100)));

    // 90 wide: a third of the way from minimum (60 in all) to preferred (150).
    box->GetComponent<RectTransform>()->SetSizeDelta({90, 100});
    Frame();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(RectNear(kids[size_t(i)]->canvasRect(), FromTop(30.0f * float(i), 0, 30, 100)));

    // The group asks for what its children need.
    LayoutSizes w = GetLayoutSizes(*box, 0);
    EXPECT_FLOAT_EQ(w.min, 60);
    EXPECT_FLOAT_EQ(w.preferred, 150);
}

TEST_F(LayoutGroupTest, AGridFillsRowsFromItsStartCornerAndAFitterGrowsWithIt)
{
    GameObject* box = Box(330, 400);
    auto* grid = box->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({15, 10});
    auto kids = Children(box, 5, {1, 1});
    Frame();
    // 330 wide holds 3 columns of 100 with 15 between (330 exactly).
    EXPECT_TRUE(RectNear(kids[0]->canvasRect(), FromTop(0, 0, 100, 50)));
    EXPECT_TRUE(RectNear(kids[2]->canvasRect(), FromTop(230, 0, 100, 50)));
    EXPECT_TRUE(RectNear(kids[3]->canvasRect(), FromTop(0, 60, 100, 50)));

    grid->SetStartCorner(GridLayoutGroup::Corner::LowerRight);
    grid->SetChildAlignment(Alignment::LowerRight);
    Frame();
    EXPECT_TRUE(RectNear(kids[0]->canvasRect(), FromTop(230, 400 - 50, 100, 50)));
    EXPECT_TRUE(RectNear(kids[4]->canvasRect(), FromTop(115, 400 - 110, 100, 50)));

    // Two fixed columns, content height following the rows (a scroll view's level list).
    grid->SetStartCorner(GridLayoutGroup::Corner::UpperLeft);
    grid->SetChildAlignment(Alignment::UpperCenter);
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 2);
    auto* rt = box->GetComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetAnchoredPosition({0, 0});
    box->AddComponent<ContentSizeFitter>()->SetFits(ContentSizeFitter::Fit::Unconstrained,
                                                     ContentSizeFitter::Fit::PreferredSize);
    Frame();
    EXPECT_FLOAT_EQ(rt->size().y, 3 * 50 + 2 * 10);
    // Block of 215 centred in 330.
    EXPECT_TRUE(RectNear(kids[1]->canvasRect(), FromTop(57.5f + 115, 0, 100, 50)));
    EXPECT_TRUE(RectNear(kids[4]->canvasRect(), FromTop(57.5f, 120, 100, 50)));

    // A new tile grows the content in the same frame's layout.
    Children(box, 1, {1, 1});
    Frame();
    EXPECT_FLOAT_EQ(rt->size().y, 3 * 50 + 2 * 10);
    Children(box, 1, {1, 1});
    Frame();
    EXPECT_FLOAT_EQ(rt->size().y, 4 * 50 + 3 * 10);
}

TEST_F(LayoutGroupTest, ABackgroundKeepsItsShapeCoveringOrFittingEveryWindow)
{
    using Mode = AspectRatioFitter::Mode;
    struct Case {
        PixelSize window;
        Mode mode;
        Vec2 size; // canvas units (one per pixel here)
    } cases[] = {
        {{540, 960}, Mode::EnvelopeParent, {540, 1080}}, // ratio 0.5 covers a wider window
        {{540, 960}, Mode::FitInParent, {480, 960}},
        {{400, 1000}, Mode::EnvelopeParent, {500, 1000}},   // narrower than the picture
        {{400, 1000}, Mode::FitInParent, {400, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window.width << "x" << c.window.height << " mode " << int(c.mode));
        SetOutputSize(c.window.width, c.window.height);
        Canvas* cv = MakePixelCanvas("Shape");
        auto* rt = GameObject::Create("Background", &cv->transform())->AddComponent<RectTransform>();
        auto* fit = rt->gameObject().AddComponent<AspectRatioFitter>();
        fit->SetAspectRatio(0.5f);
        fit->SetAspectMode(c.mode);
        cv->UpdateLayout();
        EXPECT_TRUE(RectNear(rt->canvasRect(), Rect((float(c.window.width) - c.size.x) / 2,
                                                     (float(c.window.height) - c.size.y) / 2, c.size.x, c.size.y)));
        World::Get().DestroyImmediate(&cv->gameObject());
    }

    // Width controls height.
    auto* rt = Box(300, 10)->GetComponent<RectTransform>();
    auto* fit = rt->gameObject().AddComponent<AspectRatioFitter>();
    fit->SetAspectRatio(1.5f);
    fit->SetAspectMode(Mode::WidthControlsHeight);
    Frame();
    EXPECT_FLOAT_EQ(rt->size().y, 200.0f);
}

} // namespace
