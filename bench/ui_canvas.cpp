// A level-selection screen of the UI toolkit on a headless 1080x1920 output: a header, a
// scroll view clipping a grid of 60 tiles (sliced SVG tile, number label, three stars), laid out,
// hit-tested and drawn every frame. BM_UiLayout, BM_UiRaycast and BM_UiDraw time the three
// steps; BM_UiFrame the three together (goal: well under a 60 fps frame, 16.7 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/gfx/Display.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Text.h"
#include "platform/gfx/Texture.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace {

using namespace eng;

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
constexpr int TILES = 60;

// Gives the object its rect and returns it, so that a call can chain on to add more components.
// Where the anchors differ on an axis, size is added to the span between them: the header's -80 on
// a 1080 wide canvas makes it 1000 wide. Where they coincide, size is the size itself.
ui::RectTransform* Rt(GameObject* go, Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size)
{
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->SetAnchors(amin, amax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

class Screen {
public:
    // The order matters: the asset root and the display come before the caches, the text renderer
    // needs the fonts, and the graphics are installed before any sprite is loaded.
    Screen()
    {
        Log::SetMinLevel(Log::Level::Warning);
        Resources::SetRoot(std::filesystem::path(INKFROG_SOURCE_DIR) / "assets");
        display = Display::CreateForTests(WIDTH, HEIGHT);
        textures.emplace(display->Renderer());
        fonts.emplace();
        text.emplace(display->Renderer(), *fonts);
        // Only raw pointers to this object's members are handed over, so the destructor has to
        // uninstall them before those members go.
        Graphics::Install(display.get(), &*textures, &*fonts, &*text);
        World::Get().Reset();

        GameObject* root = GameObject::Create("Level Choose");
        canvas = root->AddComponent<ui::Canvas>();
        raycaster = root->AddComponent<ui::GraphicRaycaster>();
        GameObject* bg = GameObject::Create("Background", &root->transform());
        Rt(bg, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->gameObject().AddComponent<ui::Image>()->SetColor(Color::FromHex(0xFFF6E2));

        GameObject* header = GameObject::Create("Header", &root->transform());
        Rt(header, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 200});
        auto* title = header->AddComponent<ui::Text>();
        title->SetText("Chapter <color=#ff679f>3</color>");
        title->SetFontSize(96);
        title->SetOutline(4, Color::FromHex(0x237A3C));

        GameObject* view = GameObject::Create("Scroll View", &root->transform());
        // 1000 by 1520 units, centred 120 below the middle: it spans 80 to 1600 from the bottom,
        // clear of the header, which ends at 1680.
        Rt(view, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -120}, {-80, -400});
        view->AddComponent<ui::Image>()->SetColor(Color(1, 1, 1, 0.2f));
        view->AddComponent<ui::Mask>();
        auto* scroll = view->AddComponent<ui::ScrollRect>();
        GameObject* content = GameObject::Create("Content", &view->transform());
        // Hung from the top edge with no height of its own; the size fitter below supplies it, and
        // the top pivot makes it grow downwards.
        auto* crt = Rt(content, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 0});
        scroll->SetContent(crt);
        auto* grid = content->AddComponent<ui::GridLayoutGroup>();
        grid->SetCellSize({240, 240});
        grid->SetSpacing({40, 40});
        // 60 tiles in 4 columns make 15 rows, 15 * 240 + 14 * 40 = 4160 units high. The view shows
        // 1520, so most rows lie outside the mask.
        grid->SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount, 4);
        grid->SetChildAlignment(ui::Alignment::UpperCenter);
        content->AddComponent<ui::ContentSizeFitter>()->SetFits(ui::ContentSizeFitter::Fit::Unconstrained,
                                                                 ui::ContentSizeFitter::Fit::PreferredSize);
        Sprite tile = Sprite::Load("Sprites/UI/tile");
        tile.border = {48, 48, 48, 60};
        Sprite star = Sprite::Load("Sprites/UI/icon_star");
        for (int i = 0; i < TILES; ++i) {
            GameObject* t = GameObject::Create("Tile", &content->transform());
            // The position stays zero because the grid places its children.
            Rt(t, {0, 1}, {0, 1}, {0.5f, 0.5f}, {}, {240, 240});
            auto* img = t->AddComponent<ui::Image>();
            img->SetSprite(tile);
            img->SetType(ui::Image::Type::Sliced);
            t->AddComponent<ui::Button>();
            GameObject* label = GameObject::Create("Number", &t->transform());
            Rt(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 20}, {0, -60});
            auto* number = label->AddComponent<ui::Text>();
            number->SetText(std::to_string(i + 1));
            number->SetFontSize(80);
            for (int s = 0; s < 3; ++s) {
                GameObject* st = GameObject::Create("Star", &t->transform());
                // Offsets of -60, 0 and 60 from the tile's centre; stars 56 wide leave gaps of 4.
                Rt(st, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {float(s - 1) * 60.0f, 10}, {56, 56});
                st->AddComponent<ui::Image>()->SetSprite(star);
            }
        }
        // One whole frame here keeps the first-frame work out of the timed loops.
        World::Get().Frame(1.0f / 60.0f);
    }
    // The objects go first, while the graphics they may use are still installed; the members are
    // destroyed only after this body.
    ~Screen()
    {
        World::Get().Reset();
        Graphics::Uninstall();
    }

    void Layout() { canvas->UpdateLayout(); }
    // Steps the pointer over x 100 to 979 and y 500 to 1799, so that successive calls test
    // different spots: 0 gives (100, 500), 1 gives (137, 553), and 24 wraps x round to 108. The
    // result is kept alive so that the call is not optimised away.
    void Raycast(int i) { benchmark::DoNotOptimize(raycaster->RaycastTop({float(100 + (i * 37) % 880), float(500 + (i * 53) % 1300)})); }
    void Draw()
    {
        display->Clear(Color::Black());
        canvas->Draw();
    }

private:
    // Declared in order of dependence, since members are destroyed in reverse: the text renderer
    // goes before the fonts, and the display, whose renderer the others were given, goes last.
    std::unique_ptr<Display> display;
    std::optional<TextureCache> textures;
    std::optional<Fonts> fonts;
    std::optional<TextRenderer> text;
    // Owned by their game object in the world, not by this class; not to be used after the world
    // is reset.
    ui::Canvas* canvas = nullptr;
    ui::GraphicRaycaster* raycaster = nullptr;
};

void BM_UiLayout(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) screen.Layout();
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state)
{
    Screen screen;
    int i = 0;
    for (auto _ : state) screen.Raycast(i++);
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

void BM_UiDraw(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) screen.Draw();
}
BENCHMARK(BM_UiDraw)->Unit(benchmark::kMillisecond);

// Layout runs first so that the hit test and the drawing work on the rects it has just placed. The
// screen is built outside the loop and so is not timed.
void BM_UiFrame(benchmark::State& state)
{
    Screen screen;
    int i = 0;
    for (auto _ : state) {
        screen.Layout();
        screen.Raycast(i++);
        screen.Draw();
    }
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
