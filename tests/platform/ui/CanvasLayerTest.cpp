#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "UITestSupport.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasLayer.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "support/EnvironmentSkip.h"

using namespace eng;
using eng::ui::Canvas;
using eng::ui::CanvasLayer;
using UIImage = eng::ui::Image;

namespace {

// The play column's own shape, so the canvas fills the whole output.
constexpr int WIDTH = 72, HEIGHT = 128;

// Where two pictures differ most, for the failure message.
struct Difference {
    int most = 0;
    int x = -1, y = -1;
};

Difference Compare(const eng::Image& a, const eng::Image& b)
{
    Difference d;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Rgba8 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            for (int e : {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)})
                if (e > d.most) d = {e, x, y};
        }
    return d;
}

// A screen of a few graphics drawn straight to a headless output, as the game draws its
// canvases: an opaque backdrop, a see-through panel, a picture, a label and a box inside a
// faded group.
class CanvasLayerTest : public uitest::UITest {
public:
    void SetUp() override
    {
        UITest::SetUp();
        if (!InstallDisplay(WIDTH, HEIGHT)) INKFROG_SKIP_UNLESS_CI() << "no headless renderer";
        canvas = MakePixelCanvas();
        GameObject* root = &canvas->gameObject();
        backdrop = MakeImage(root, "Backdrop", {0, 0, WIDTH, HEIGHT}, Color(0.2f, 0.3f, 0.4f, 1.0f));
        panel = MakeImage(root, "Panel", {6, 8, 60, 50}, Color(1.0f, 0.9f, 0.2f, 0.5f));
        panel->SetCornerRadius(10.0f);
        picture = MakeImage(root, "Picture", {6, 80, 24, 24});
        picture->SetSprite(SolidSprite({200, 40, 40, 255}));
        label = MakeBox(root, "Label", {30, 66, 42, 44})->AddComponent<eng::ui::Text>();
        label->SetText("AB");
        label->SetFontSize(26);
        label->SetColor(Color::White());
        GameObject* faded = MakeBox(root, "Faded", {0, 0, WIDTH, HEIGHT});
        group = faded->AddComponent<eng::ui::CanvasGroup>();
        group->SetAlpha(0.8f);
        marker = MakeImage(faded, "Marker", {36, 18, 18, 18}, Color(0.1f, 0.9f, 0.3f, 1.0f));
    }
    void TearDown() override
    {
        CanvasLayer::SetEnabled(true);
        UITest::TearDown();
    }

    void AddImage(const char* name, Rect box) { MakeImage(&canvas->gameObject(), name, box, Color::White()); }
    Sprite SolidSprite(Rgba8 colour) { return Sprite::FromTexture(Graphics::textures()->FromImage(eng::Image(8, 8, colour))); }

    // One frame of the canvas on the output, read back.
    eng::Image Shown()
    {
        // A grey below the canvas, as a level shows below a pop-up.
        SDL_Renderer* r = Graphics::canvas()->Renderer();
        SDL_SetRenderDrawColor(r, 90, 120, 100, 255);
        SDL_RenderClear(r);
        canvas->Draw();
        return ReadPixels();
    }
    // The same frame with every graphic drawn as it is, nothing kept.
    eng::Image DrawnAfresh()
    {
        CanvasLayer::SetEnabled(false);
        eng::Image image = Shown();
        CanvasLayer::SetEnabled(true);
        return image;
    }
    // Frames until the whole screen is kept as one picture.
    void Settle()
    {
        for (int i = 0; i < 2 * CanvasLayer::SETTLE_FRAMES + 2; ++i) Shown();
    }
    static size_t GraphicCount() { return 5; } // backdrop, panel, picture, label, marker

    Canvas* canvas = nullptr;
    UIImage* backdrop = nullptr;
    UIImage* panel = nullptr;
    UIImage* picture = nullptr;
    eng::ui::Text* label = nullptr;
    eng::ui::CanvasGroup* group = nullptr;
    UIImage* marker = nullptr;
};

TEST_F(CanvasLayerTest, AKeptScreenLooksLikeTheScreenDrawnAfresh)
{
    Settle();
    ASSERT_EQ(canvas->layer().heldItems(), GraphicCount()) << "a screen that stands still is kept whole";
    const long built = canvas->layer().rebuilds();
    const eng::Image kept = Shown();
    EXPECT_EQ(canvas->layer().rebuilds(), built) << "a screen that stands still is not drawn again";
    const Difference d = Compare(kept, DrawnAfresh());
    // See-through parts come out of the kept picture within rounding of the direct drawing.
    EXPECT_LE(d.most, 3) << "at (" << d.x << ", " << d.y << ")";
}

TEST_F(CanvasLayerTest, ASeeThroughScreenKeptOverWhatIsBelowItLooksTheSame)
{
    // Without its backdrop the screen is a see-through panel, a picture, soft-edged letters and
    // a faded box over whatever was drawn before it.
    backdrop->gameObject().SetActive(false);
    Settle();
    ASSERT_EQ(canvas->layer().heldItems(), GraphicCount() - 1);
    const Difference d = Compare(Shown(), DrawnAfresh());
    EXPECT_LE(d.most, 3) << "at (" << d.x << ", " << d.y << ")";
}

// Every kind of change a screen goes through shows in the very next frame, exactly as if the
// screen had been drawn afresh.
struct Change {
    const char* name;
    std::function<void(CanvasLayerTest&)> apply;
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class CanvasLayerChangeTest : public CanvasLayerTest, public ::testing::WithParamInterface<Change> {};

TEST_P(CanvasLayerChangeTest, ShowsInTheNextFrame)
{
    Settle();
    ASSERT_EQ(canvas->layer().heldItems(), GraphicCount());
    const eng::Image before = Shown();
    GetParam().apply(*this);
    const eng::Image next = Shown();
    const Difference d = Compare(next, DrawnAfresh());
    EXPECT_LE(d.most, 3) << "the next frame differs from the changed screen at (" << d.x << ", " << d.y << ")";
    EXPECT_GT(Compare(next, before).most, 20) << "the change does not show at all";
}

const Change kChanges[] = {
    {"Text", [](CanvasLayerTest& t) { t.label->SetText("AC"); }},
    {"FontSize", [](CanvasLayerTest& t) { t.label->SetFontSize(20); }},
    {"Picture", [](CanvasLayerTest& t) { t.picture->SetSprite(t.SolidSprite({40, 40, 220, 255})); }},
    {"Colour", [](CanvasLayerTest& t) { t.backdrop->SetColor(Color(0.6f, 0.1f, 0.1f, 1.0f)); }},
    {"Alpha", [](CanvasLayerTest& t) { t.panel->SetAlpha(0.9f); }},
    {"HiddenObject", [](CanvasLayerTest& t) { t.picture->gameObject().SetActive(false); }},
    {"SwitchedOffGraphic", [](CanvasLayerTest& t) { t.panel->SetEnabled(false); }},
    {"Place", [](CanvasLayerTest& t) { t.picture->rectTransform()->SetAnchoredPosition({40, 90}); }},
    {"Size", [](CanvasLayerTest& t) { t.picture->rectTransform()->SetSizeDelta({12, 36}); }},
    {"Turn", [](CanvasLayerTest& t) { t.picture->transform().SetLocalRotation(30.0f); }},
    {"GroupFade", [](CanvasLayerTest& t) { t.group->SetAlpha(0.3f); }},
    {"Fill",
     [](CanvasLayerTest& t) {
         t.backdrop->SetType(UIImage::Type::Filled);
         t.backdrop->SetFillAmount(0.5f);
     }},
    {"Mask",
     [](CanvasLayerTest& t) {
         t.group->gameObject().AddComponent<eng::ui::Mask>();
         t.group->gameObject().GetComponent<eng::ui::RectTransform>()->SetSizeDelta({46, 28});
     }},
    {"NewGraphic", [](CanvasLayerTest& t) { t.AddImage("New", {4, 60, 16, 16}); }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, CanvasLayerChangeTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST_F(CanvasLayerTest, AGraphicThatKeepsChangingIsDrawnOverTheKeptOnesBelowIt)
{
    for (int frame = 0; frame < 4 * CanvasLayer::SETTLE_FRAMES; ++frame) {
        marker->rectTransform()->SetAnchoredPosition({float(10 + frame), 18.0f});
        const eng::Image shown = Shown();
        const Difference d = Compare(shown, DrawnAfresh());
        ASSERT_LE(d.most, 3) << "frame " << frame << " at (" << d.x << ", " << d.y << ")";
    }
    // Everything drawn before the moving box stays kept; the box itself never is.
    EXPECT_EQ(canvas->layer().heldItems(), GraphicCount() - 1);
}

TEST_F(CanvasLayerTest, NothingIsKeptWhileDrawingIntoAnOffscreenPicture)
{
    auto target = Graphics::CreateRenderTarget(WIDTH, HEIGHT);
    ASSERT_TRUE(target);
    for (int i = 0; i < 2 * CanvasLayer::SETTLE_FRAMES + 2; ++i) {
        target->Begin();
        canvas->Draw();
        target->End();
    }
    EXPECT_EQ(canvas->layer().heldItems(), 0u);
}

} // namespace
