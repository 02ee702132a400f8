#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "UITestSupport.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "support/EnvironmentSkip.h"

using namespace eng;
using UIImage = eng::ui::Image;
using eng::ui::Canvas;
using eng::ui::CanvasGroup;

namespace {

constexpr Rgba8 NONE{0, 0, 0, 0};
constexpr Rgba8 RED{255, 0, 0, 255};
constexpr Rgba8 GREEN{0, 255, 0, 255};
constexpr Rgba8 BLUE{0, 0, 255, 255};

std::string Hex(Rgba8 p)
{
    char t[16];
    std::snprintf(t, sizeof t, "#%02x%02x%02x%02x", p.r, p.g, p.b, p.a);
    return t;
}

::testing::AssertionResult PixelIs(const eng::Image& image, int x, int y, Rgba8 want, int tolerance = 10)
{
    Rgba8 p = image.GetPixel(x, y);
    auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(p.r, want.r) && near(p.g, want.g) && near(p.b, want.b) && near(p.a, want.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << Hex(p) << ", expected " << Hex(want);
}

// A 100x100 headless output, one canvas unit per pixel.
class UIDrawTest : public uitest::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        if (!InstallDisplay(100, 100)) INKFROG_SKIP_UNLESS_CI() << "no headless renderer";
        canvas = MakePixelCanvas();
    }

    // Draws both canvas passes into an offscreen target and reads it back (straight alpha;
    // untouched pixels stay transparent).
    eng::Image Draw()
    {
        auto target = Graphics::CreateRenderTarget(100, 100);
        EXPECT_TRUE(target);
        if (!target) return eng::Image(100, 100);
        target->Begin();
        Canvas::DrawPass(false);
        Canvas::DrawPass(true);
        target->End();
        return target->ReadPixels();
    }

    std::shared_ptr<Texture> MakeTexture(const eng::Image& image) { return Graphics::textures()->FromImage(image); }

    Canvas* canvas = nullptr;
};

TEST_F(UIDrawTest, FilledImagesShowTheRightPartForEveryMethodAndOrigin)
{
    using M = UIImage::FillMethod;
    // Quarter centres on screen: top-left, top-right, bottom-left, bottom-right.
    const int sx[4] = {25, 75, 25, 75}, sy[4] = {25, 25, 75, 75};
    struct Case {
        const char* name;
        M method;
        int origin;
        float amount;
        bool clockwise;
        bool filled[4];
    } cases[] = {
        {"horizontal from the left", M::Horizontal, 0, 0.5f, true, {true, false, true, false}},
        {"horizontal from the right", M::Horizontal, 1, 0.5f, true, {false, true, false, true}},
        {"vertical from the bottom", M::Vertical, 0, 0.5f, true, {false, false, true, true}},
        {"vertical from the top", M::Vertical, 1, 0.5f, true, {true, true, false, false}},
        {"radial from the top, clockwise", M::Radial360, 2, 0.25f, true, {false, true, false, false}},
        {"radial from the top, counter-clockwise", M::Radial360, 2, 0.25f, false, {true, false, false, false}},
        {"radial from the bottom, half, clockwise", M::Radial360, 0, 0.5f, true, {true, false, true, false}},
        {"radial from the right, three quarters", M::Radial360, 1, 0.75f, true, {true, false, true, true}},
        {"radial full", M::Radial360, 3, 1.0f, true, {true, true, true, true}},
        {"empty", M::Horizontal, 0, 0.0f, true, {false, false, false, false}},
    };
    UIImage* img = MakeImage(&canvas->gameObject(), "Bar", {0, 0, 100, 100}, Color(1, 0, 0, 1));
    img->SetType(UIImage::Type::Filled);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillAmount(c.amount);
        img->SetFillClockwise(c.clockwise);
        eng::Image px = Draw();
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(PixelIs(px, sx[i], sy[i], c.filled[i] ? RED : NONE)) << "quarter " << i;
    }

    // Out-of-range amounts are kept to 0..1.
    img->SetFillAmount(7.0f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
}

TEST_F(UIDrawTest, AFilledSpriteIsCutNotSquashed)
{
    // Left half green, right half blue.
    eng::Image art(40, 20, GREEN);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) art.SetPixel(x, y, BLUE);
    UIImage* img = MakeImage(&canvas->gameObject(), "Bar", {0, 0, 100, 100});
    img->SetSprite(Sprite::FromTexture(MakeTexture(art)));
    img->SetType(UIImage::Type::Filled);
    img->SetFillMethod(UIImage::FillMethod::Horizontal);
    img->SetFillOrigin(1);
    img->SetFillAmount(0.25f);
    eng::Image px = Draw();
    EXPECT_TRUE(PixelIs(px, 90, 50, BLUE));
    EXPECT_TRUE(PixelIs(px, 70, 50, NONE));

    // Sliced: the 5-pixel red frame of a 20x20 picture keeps its width on a wide box.
    eng::Image frame(20, 20, RED);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) frame.SetPixel(x, y, GREEN);
    Sprite sliced = Sprite::FromTexture(MakeTexture(frame));
    sliced.border = {5, 5, 5, 5};
    img->SetSprite(sliced);
    img->SetType(UIImage::Type::Sliced);
    px = Draw();
    EXPECT_TRUE(PixelIs(px, 2, 50, RED));
    EXPECT_TRUE(PixelIs(px, 10, 50, GREEN)); // stretched plainly this would still be frame
    EXPECT_TRUE(PixelIs(px, 50, 97, RED));
    EXPECT_TRUE(PixelIs(px, 50, 50, GREEN));

    img->SetFillCenter(false);
    px = Draw();
    EXPECT_TRUE(PixelIs(px, 50, 50, NONE));
    EXPECT_TRUE(PixelIs(px, 2, 50, RED));
}

TEST_F(UIDrawTest, PicturesKeepTheirAspectTileAtTheirOwnSizeAndTurnWithTheirElement)
{
    // A 2:1 picture in a square box with preserveAspect: a band, kept at the box's pivot (here
    // its bottom-left corner, so the lower half of the screen).
    eng::Image wide(20, 10, GREEN);
    UIImage* img = MakeImage(&canvas->gameObject(), "Wide", {0, 0, 100, 100});
    img->SetSprite(Sprite::FromTexture(MakeTexture(wide)));
    img->SetPreserveAspect(true);
    eng::Image px = Draw();
    EXPECT_TRUE(PixelIs(px, 50, 75, GREEN));
    EXPECT_TRUE(PixelIs(px, 50, 45, NONE));
    img->rectTransform()->SetPivot({0.5f, 0.5f});
    img->rectTransform()->SetAnchoredPosition({50, 50});
    px = Draw();
    EXPECT_TRUE(PixelIs(px, 50, 50, GREEN)); // centred pivot: across the middle
    EXPECT_TRUE(PixelIs(px, 50, 20, NONE));
    EXPECT_TRUE(PixelIs(px, 50, 80, NONE));

    // Tiled: a 20 x 20 picture, red left half, repeats every 20 units.
    eng::Image tile(20, 20, BLUE);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) tile.SetPixel(x, y, RED);
    img->SetSprite(Sprite::FromTexture(MakeTexture(tile)));
    img->SetPreserveAspect(false);
    img->SetType(UIImage::Type::Tiled);
    px = Draw();
    for (int x : {5, 25, 45, 85}) EXPECT_TRUE(PixelIs(px, x, 50, RED)) << x;
    for (int x : {15, 35, 95}) EXPECT_TRUE(PixelIs(px, x, 50, BLUE)) << x;

    // A flat bar turned a quarter stands upright about its centre.
    img->SetEnabled(false);
    UIImage* bar = MakeImage(&canvas->gameObject(), "Bar", {10, 40, 80, 20}, Color(1, 0, 0, 1));
    bar->rectTransform()->SetPivot({0.5f, 0.5f});
    bar->rectTransform()->SetAnchoredPosition({50, 50});
    bar->transform().SetLocalRotation(90);
    px = Draw();
    EXPECT_TRUE(PixelIs(px, 50, 15, RED));
    EXPECT_TRUE(PixelIs(px, 50, 85, RED));
    EXPECT_TRUE(PixelIs(px, 20, 50, NONE));
    EXPECT_TRUE(PixelIs(px, 80, 50, NONE));
}

TEST_F(UIDrawTest, GroupsFadeBranchesAndCanvasesDrawInSortingOrder)
{
    GameObject* panel = MakeBox(&canvas->gameObject(), "Panel", {0, 0, 50, 100});
    MakeImage(panel, "Red", {0, 0, 50, 100}, Color(1, 0, 0, 1));
    auto* group = panel->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);

    Canvas* front = MakePixelCanvas("Front", 1);
    Canvas* back = MakePixelCanvas("Back", -1); // made later, drawn first
    MakeImage(&front->gameObject(), "Blue", {50, 0, 50, 50}, Color(0, 0, 1, 1));
    MakeImage(&back->gameObject(), "Green", {50, 0, 50, 100}, Color(0, 1, 0, 1));

    eng::Image px = Draw();
    EXPECT_TRUE(PixelIs(px, 25, 50, Rgba8{255, 0, 0, 128}));
    EXPECT_TRUE(PixelIs(px, 75, 75, BLUE));  // canvas y up: the lower half of the screen
    EXPECT_TRUE(PixelIs(px, 75, 25, GREEN));

    // A disabled canvas and an inactive branch draw nothing.
    front->SetEnabled(false);
    panel->SetActive(false);
    px = Draw();
    EXPECT_TRUE(PixelIs(px, 25, 50, NONE));
    EXPECT_TRUE(PixelIs(px, 75, 75, GREEN));
}

TEST_F(UIDrawTest, TextIsDrawnInItsBoxWithColourTags)
{
    if (!Graphics::fonts()->Face("")) INKFROG_SKIP_UNLESS_CI() << "no font installed";
    auto* label = MakeBox(&canvas->gameObject(), "Label", {0, 50, 100, 50})->AddComponent<eng::ui::Text>();
    label->SetFontSize(30);
    label->SetText("<color=#ff0000>HH</color>");
    eng::Image px = Draw();
    int red = 0, elsewhere = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            Rgba8 p = px.GetPixel(x, y);
            if (p.a < 128) continue;
            if (y < 50 && p.r > 200 && p.g < 60 && p.b < 60) ++red;
            if (y >= 50) ++elsewhere;
        }
    EXPECT_GT(red, 40);
    EXPECT_EQ(elsewhere, 0); // the label stays in the upper half (its box)

    // A drop shadow in another colour shows beside the letters.
    label->SetText("HH");
    auto countBlue = [](const eng::Image& image) {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                Rgba8 p = image.GetPixel(x, y);
                if (p.a > 128 && p.b > 200 && p.r < 80) ++n;
            }
        return n;
    };
    EXPECT_EQ(countBlue(Draw()), 0);
    label->SetShadow({4, -4}, Color(0, 0, 1, 1));
    EXPECT_GT(countBlue(Draw()), 20);
    label->SetShadow({4, -4}, Color::Clear());

    // Best fit shrinks a long label into a narrow box instead of spilling out.
    label->SetText("A much longer label");
    label->SetBestFit(true, 4, 30);
    px = Draw();
    int outside = 0, inside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (px.GetPixel(x, y).a >= 128) ++(y < 50 ? inside : outside);
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(UIDrawTest, MasksClipWhatIsBelowThemAndRawImagesShowTheirUVRect)
{
    // A 40x40 window (canvas 10..50) holding a picture twice its size.
    UIImage* window = MakeImage(&canvas->gameObject(), "Window", {10, 10, 40, 40}, Color(0, 0, 1, 1));
    auto* mask = window->gameObject().AddComponent<eng::ui::Mask>();
    MakeImage(&window->gameObject(), "Inside", {-20, -20, 80, 80}, Color(1, 0, 0, 1));
    MakeImage(&canvas->gameObject(), "After", {60, 60, 20, 20}, Color(0, 1, 0, 1)); // not clipped
    eng::Image px = Draw();
    EXPECT_TRUE(PixelIs(px, 30, 70, RED));   // canvas (30, 30): inside the window
    EXPECT_TRUE(PixelIs(px, 5, 95, NONE));   // canvas (5, 5): the picture is cut off here
    EXPECT_TRUE(PixelIs(px, 55, 45, NONE));  // canvas (55, 55)
    EXPECT_TRUE(PixelIs(px, 70, 30, GREEN)); // a later sibling draws unclipped

    // Without its own graphic shown the window's blue goes, its children stay.
    mask->SetShowMaskGraphic(false);
    window->gameObject().transform().Find("Inside")->gameObject().SetActive(false);
    px = Draw();
    EXPECT_TRUE(PixelIs(px, 30, 70, NONE));

    // The right half of a red | green texture fills the whole box.
    eng::Image art(2, 1, RED);
    art.SetPixel(1, 0, GREEN);
    auto* raw = MakeBox(&canvas->gameObject(), "Thumb", {0, 0, 100, 50})->AddComponent<eng::ui::RawImage>();
    raw->SetTexture(MakeTexture(art));
    raw->SetUVRect({0.5f, 0.0f, 0.5f, 1.0f});
    px = Draw();
    EXPECT_TRUE(PixelIs(px, 5, 75, GREEN));
    EXPECT_TRUE(PixelIs(px, 95, 75, GREEN));
    raw->SetTexture(nullptr);
    px = Draw();
    EXPECT_TRUE(PixelIs(px, 5, 75, NONE));
}

// The game's own rounded panel and bar art, sliced from its SVG files.
TEST_F(UIDrawTest, RoundedPanelArtKeepsItsCornersAtAnySize)
{
    const auto savedRoot = Resources::Root();
    Resources::SetRoot(std::string(INKFROG_SOURCE_DIR) + "/assets");
    std::string error;
    auto panel = Sprite::Find("Sprites/UI/panel", &error);
    auto bar = Sprite::Find("Sprites/UI/bar_fill", &error);
    Resources::SetRoot(savedRoot);
    ASSERT_TRUE(panel && bar) << error;

    // A wide, low panel: 600 x 600 art at a quarter of its size, borders 20 units.
    panel->border = {80, 80, 80, 96};
    UIImage* img = MakeImage(&canvas->gameObject(), "Panel", {0, 40, 100, 60});
    img->SetSprite(*panel);
    img->SetType(UIImage::Type::Sliced);
    img->SetPixelsPerUnitMultiplier(4.0f);
    eng::Image px = Draw();
    EXPECT_LT(px.GetPixel(1, 1).a, 60) << "the rounded corner is see-through";
    EXPECT_TRUE(PixelIs(px, 50, 30, Rgba8{0xff, 0xf6, 0xe2, 0xff}, 24)) << "cream face in the middle";
    EXPECT_EQ(px.GetPixel(50, 70).a, 0) << "nothing below the panel";

    // A bar sliced left and right only, half as thick as the art: its ends stay round.
    img->SetEnabled(false);
    bar->border = {24, 0, 24, 0};
    UIImage* fill = MakeImage(&canvas->gameObject(), "Bar", {0, 0, 100, 22});
    fill->SetSprite(*bar);
    fill->SetType(UIImage::Type::Sliced);
    fill->SetScaleBordersToHeight(true);
    px = Draw();
    EXPECT_LT(px.GetPixel(0, 78).a, 60) << "the bar's left end is rounded";
    EXPECT_GT(px.GetPixel(12, 89).a, 200);
    EXPECT_GT(px.GetPixel(50, 89).g, px.GetPixel(50, 89).r) << "green fill";
}

} // namespace
