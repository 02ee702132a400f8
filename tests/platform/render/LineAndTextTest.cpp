/*
 * Draws lines and text into the fixture's 200 x 400 output and measures the pixels that come out,
 * then compares them with sizes and places given in world units. Both fixtures make an object at
 * the world origin, so untransformed content is placed around pixel (100, 200). Find turns a frame
 * into the bounding box of the matching pixels, and the bounds reported by the renderers are
 * checked beside it. Expected edges carry a tolerance, because smoothing and glyph shapes do not
 * land on exact pixels.
 */
#include <gtest/gtest.h>

#include "platform/render/LineRenderer.h"
#include "platform/render/TextMesh.h"
#include "RenderTestSupport.h"
#include "support/EnvironmentSkip.h"

using namespace eng;
using namespace rendertest;
using gfxtest::PixelNear;

namespace {

// True once a channel differs from the clear colour by more than 6, so half-blended edge pixels
// count as part of the shape.
bool Lit(Rgba8 p) { return !IsBackground(p); }

class LineRendererTest : public RenderTest {
protected:
    LineRenderer* AddLine(std::vector<Vec3> points, float width)
    {
        auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
        line->SetPositions(points);
        line->SetWidth(width);
        return line;
    }
};

TEST_F(LineRendererTest, ThicknessIsInWorldUnitsAndColourRunsFromStartToEnd)
{
    // From (-0.6, 0) to (0.6, 0): pixels 40..160 on row 200, 0.2 units = 20 pixels thick.
    LineRenderer* line = AddLine({{-0.6f, 0, 0}, {0.6f, 0, 0}}, 0.2f);
    line->SetColors(Color::FromHex(0xFF0000), Color::FromHex(0x0000FF));
    Image frame = Frame();

    // Walks up and down column 100 from the line's middle row while pixels stay lit. The loop
    // limits keep the reads inside the image if the line were far too thick.
    int top = 200, bottom = 200;
    while (top > 0 && Lit(frame.GetPixel(100, top - 1))) --top;
    while (bottom < HEIGHT - 1 && Lit(frame.GetPixel(100, bottom + 1))) ++bottom;
    EXPECT_NEAR(bottom - top + 1, 20, 2);
    EXPECT_NEAR((top + bottom) / 2.0, 200, 1.5);

    Rgba8 nearStart = frame.GetPixel(50, 200), middle = frame.GetPixel(100, 200), nearEnd = frame.GetPixel(150, 200);
    // Pixel 50 is 10 of the 120 pixels along the line, about 8%, so red is still near 234 and blue
    // near 21.
    EXPECT_GT(nearStart.r, 200);
    EXPECT_LT(nearStart.b, 60);
    EXPECT_GT(nearEnd.b, 200);
    EXPECT_LT(nearEnd.r, 60);
    EXPECT_NEAR(middle.r, 128, 30);
    EXPECT_NEAR(middle.b, 128, 30);

    // Round caps reach half the width past the ends; nothing further.
    EXPECT_TRUE(Lit(frame.GetPixel(33, 200)));
    // The caps have a radius of 10 pixels and end near 30 and 170, so 27 and 173 lie just outside.
    EXPECT_TRUE(IsBackground(frame.GetPixel(27, 200)));
    EXPECT_TRUE(Lit(frame.GetPixel(167, 200)));
    EXPECT_TRUE(IsBackground(frame.GetPixel(173, 200)));
}

TEST_F(LineRendererTest, LocalSpaceLinesMoveTurnAndScaleWithTheirObjectButKeepTheirWidth)
{
    LineRenderer* line = AddLine({{-0.5f, 0, 0}, {0.5f, 0, 0}}, 0.1f);
    line->SetUseWorldSpace(false);
    line->transform().SetPosition({0, 1});
    line->transform().SetRotation(90);
    line->transform().SetLocalScale({1.5f, 1.5f});
    Image frame = Frame();
    // Now upright through (0, 1): x = 100, y from 0.25 to 1.75 units -> rows 175 up to 25.
    Box b = Find(frame, Lit);
    // The object's scale of 1.5 stretches the length from 1 to 1.5 units but not the thickness:
    // 0.1 units stay 10 pixels, columns 95 to 104.
    EXPECT_NEAR(b.x0, 95, 2);
    EXPECT_NEAR(b.x1, 104, 2);
    // The extra 5 pixels at either end are the round caps.
    EXPECT_NEAR(b.y0, 25 - 5, 2);
    EXPECT_NEAR(b.y1, 175 + 5, 2);

    // The same points in world space ignore the object.
    line->SetUseWorldSpace(true);
    b = Find(Frame(), Lit);
    EXPECT_NEAR(b.y0, 195, 2);
    EXPECT_NEAR(b.x0, 45, 2);
    EXPECT_NEAR(b.x1, 154, 2);
}

TEST_F(LineRendererTest, GrowingALineKeepsItsBoundsCurrent)
{
    LineRenderer* line = AddLine({{0, 0, 0}}, 0.1f);
    for (int i = 1; i <= 50; ++i) line->AddPosition({0.01f * i, -0.03f * i, 0});
    auto box = line->bounds();
    ASSERT_TRUE(box);
    // The box is padded by half the width, 0.05: the left is 0 - 0.05 and the bottom is 50 * -0.03
    // - 0.05 = -1.55.
    EXPECT_NEAR(box->x, -0.05f, 1e-4f);
    EXPECT_NEAR(box->y, -1.55f, 1e-4f);
    // Moving the outermost point inwards shrinks the box to the next one (-1.47).
    line->SetPosition(50, Vec3{0.2f, -0.5f, 0});
    box = line->bounds();
    // Point 49 at (0.49, -1.47) is now outermost, which a box that could merely grow would miss.
    EXPECT_NEAR(box->y, -1.52f, 1e-4f);
    EXPECT_NEAR(box->x + box->w, 0.49f + 0.05f, 1e-4f);
    line->SetPositionCount(0);
    EXPECT_FALSE(line->bounds());
    // An empty line draws nothing.
    EXPECT_EQ(Find(Frame(), Lit).count, 0);
}

class TextMeshTest : public RenderTest {
protected:
    void SetUp() override
    {
        // The base must run first, because it creates the fonts used by the next check.
        RenderTest::SetUp();
        if (fonts->Face("") == nullptr) INKFROG_SKIP_UNLESS_CI() << "no font installed";
    }
    TextMesh* AddText(const std::string& s, TextMesh::Anchor anchor)
    {
        auto* t = GameObject::Create("label")->AddComponent<TextMesh>();
        t->SetText(s);
        t->SetFontSize(0.4f); // 40 pixels
        t->SetColor(Color::FromHex(0xFFFF00));
        t->SetAnchor(anchor);
        return t;
    }
};

TEST_F(TextMeshTest, TextIsDrawnAroundItsAnchorInItsColour)
{
    struct Case {
        TextMesh::Anchor anchor;
        int column, row; // 0 left/top, 1 centre, 2 right/bottom
    } cases[] = {
        {TextMesh::Anchor::MiddleCenter, 1, 1},
        {TextMesh::Anchor::UpperLeft, 0, 0},
        {TextMesh::Anchor::LowerRight, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        // Reset takes the fixture's camera with it, so camera must be replaced before it is used
        // again.
        World::Get().Reset();
        camera = AddCamera({0, 0}, 2, BACKGROUND.ToColor());
        TextMesh* t = AddText("Hi 42", c.anchor);
        Image frame = Frame();
        Box ink = Find(frame, [](Rgba8 p) { return p.r > 180 && p.g > 180 && p.b < 90; });
        // An empty box holds x0 = 1 << 30 and x1 = -1, which would make the checks below
        // meaningless.
        ASSERT_GT(ink.count, 100);
        // The letters are about 40 pixels tall and sit on the anchor (pixel 100, 200) as asked.
        EXPECT_GT(ink.y1 - ink.y0, 20);
        EXPECT_LT(ink.y1 - ink.y0, 50);
        const int slack = 12;
        // The anchor names the part of the text that sits on the object: with LowerRight the ink
        // ends at pixel (100, 200) instead of starting there.
        switch (c.column) {
        case 0: EXPECT_NEAR(ink.x0, 100, slack); break;
        case 1: EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, 100, slack); break;
        case 2: EXPECT_NEAR(ink.x1, 100, slack); break;
        }
        switch (c.row) {
        case 0: EXPECT_NEAR(ink.y0, 200, slack); break;
        case 1: EXPECT_NEAR((ink.y0 + ink.y1) / 2.0, 200, slack); break;
        case 2: EXPECT_NEAR(ink.y1, 200, slack); break;
        }
        // The bounds the cameras cull with hold every drawn pixel.
        auto box = t->bounds();
        ASSERT_TRUE(box);
        // World y runs up and rows run down, so the box's top edge, y + h, gives the smallest row.
        Vec2 lo = camera->WorldToScreenPoint(Vec2{box->x, box->y + box->h});
        Vec2 hi = camera->WorldToScreenPoint(Vec2{box->x + box->w, box->y});
        EXPECT_LE(lo.x, ink.x0 + 1);
        EXPECT_LE(lo.y, ink.y0 + 1);
        EXPECT_GE(hi.x, ink.x1 - 1);
        EXPECT_GE(hi.y, ink.y1 - 1);
    }
}

TEST_F(TextMeshTest, TransparentOrEmptyTextDrawsNothing)
{
    TextMesh* t = AddText("", TextMesh::Anchor::MiddleCenter);
    EXPECT_FALSE(t->bounds());
    EXPECT_EQ(Find(Frame(), Lit).count, 0);
    t->SetText("hidden");
    // The text is not empty now, so the zero alpha alone has to hide it.
    t->SetColor(Color(1, 1, 0, 0));
    EXPECT_EQ(Find(Frame(), Lit).count, 0);
}

} // namespace
