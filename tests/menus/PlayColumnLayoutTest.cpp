#include <set>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "platform/ads/AdBannerView.h"
#include "platform/core/World.h"
#include "platform/gfx/Image.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Button.h"

namespace menustest {
namespace {

// The menu and the play screen in windows of several shapes: everything the player can press lies
// in the portrait column, clear of the advert banner, and the window's pointer reaches it there.
class PlayColumnLayoutTest : public MenusTest, public ::testing::WithParamInterface<eng::PixelSize> {
protected:
    PlayColumnLayoutTest() { windowSize = GetParam(); }

    // The banner's strip on the output, once the banner is up.
    eng::Rect BannerOnOutput()
    {
        for (int i = 0; i < 600 && !Banner(); ++i) Frames(1);
        eng::AdBannerView* banner = Banner();
        if (!banner) {
            ADD_FAILURE() << "no banner came up";
            return {};
        }
        eng::Transform* strip = banner->transform().Find("Strip");
        if (!strip) {
            ADD_FAILURE() << "the banner has no strip";
            return {};
        }
        return OnOutput(strip->gameObject().GetComponent<eng::ui::RectTransform>()->screenRect());
    }
    static eng::AdBannerView* Banner()
    {
        eng::AdBannerView* banner = eng::World::Get().FindObjectOfType<eng::AdBannerView>();
        return banner && banner->gameObject().activeInHierarchy() ? banner : nullptr;
    }
    // A rectangle in the game's pixels, placed on the whole output.
    static eng::Rect OnOutput(eng::Rect inGame)
    {
        eng::Rect area = eng::Graphics::gameArea();
        return {inGame.x + area.x, inGame.y + area.y, inGame.w, inGame.h};
    }

    // Every button of the screen (the banner's own aside) inside the column and off the banner.
    void ExpectButtonsInTheColumn(const std::string& screen)
    {
        eng::Rect banner = BannerOnOutput();
        eng::Rect column = eng::Graphics::gameArea();
        const float slack = 1.0f; // pixels: rounding of the column's edges
        int seen = 0;
        for (eng::ui::Button* button : eng::World::Get().FindObjectsOfType<eng::ui::Button>()) {
            if (button->transform().IsChildOf(&Banner()->transform())) continue;
            auto* rt = button->gameObject().GetComponent<eng::ui::RectTransform>();
            if (!rt) continue;
            ++seen;
            eng::Rect r = OnOutput(rt->screenRect());
            SCOPED_TRACE(screen + ": " + button->gameObject().name());
            EXPECT_GE(r.x, column.x - slack);
            EXPECT_LE(r.x + r.w, column.x + column.w + slack);
            EXPECT_GE(r.y, column.y - slack);
            EXPECT_LE(r.y + r.h, banner.y + slack) << "under the banner";
        }
        EXPECT_GT(seen, 2) << screen << " shows its buttons";
    }

    // A press and release at a point on the whole output, as the window's pointer gives it.
    void TapOutput(eng::Vec2 at)
    {
        eng::Input::QueueOutputPointer(eng::Input::PointerAction::Down, at);
        Frames(1);
        eng::Input::QueueOutputPointer(eng::Input::PointerAction::Up, at);
        Frames(1);
        FramesUntilIdle();
    }
    eng::Rect RectOnOutput(const std::string& path)
    {
        eng::GameObject* object = Find(path);
        if (!object) {
            ADD_FAILURE() << "no " << path;
            return {};
        }
        return OnOutput(object->GetComponent<eng::ui::RectTransform>()->screenRect());
    }
    eng::Vec2 CentreOnOutput(const std::string& path) { return RectOnOutput(path).Center(); }
};

TEST_P(PlayColumnLayoutTest, TheMenuAndThePlayScreenKeepTheirButtonsInTheColumnClearOfTheBanner)
{
    BootGame();
    ASSERT_EQ(currentName(), "Menu");
    ExpectButtonsInTheColumn("menu");
    if (const char* folder = std::getenv("INKFROG_COLUMN_SHOTS"))
        app->SaveScreenshot(std::filesystem::path(folder) /
                            ("menu-" + std::to_string(windowSize.width) + "x" + std::to_string(windowSize.height) + ".png"));

    TapOutput(CentreOnOutput("Button Start"));
    ASSERT_EQ(currentName(), "Game") << "a tap on PLAY's middle in the window presses it";
    Frames(120);
    ExpectButtonsInTheColumn("play screen");
    if (const char* folder = std::getenv("INKFROG_COLUMN_SHOTS"))
        app->SaveScreenshot(std::filesystem::path(folder) /
                            ("play-" + std::to_string(windowSize.width) + "x" + std::to_string(windowSize.height) + ".png"));
}

class PlayColumnBarsTest : public PlayColumnLayoutTest {};

TEST_P(PlayColumnBarsTest, TheBarsBesideTheColumnTakeNoTapsAndShowTheBackdrop)
{
    BootGame();
    eng::Rect column = eng::Graphics::gameArea();
    ASSERT_GT(column.x, 2.0f) << "a wide window has bars";
    eng::Vec2 start = CentreOnOutput("Button Start");
    // Level with PLAY, in each bar.
    for (float x : {column.x * 0.5f, column.x + column.w + column.x * 0.5f}) {
        SCOPED_TRACE(x);
        TapOutput({x, start.y});
        EXPECT_EQ(currentName(), "Menu");
    }
    // A press in a bar released on PLAY is no tap on PLAY either.
    eng::Input::QueueOutputPointer(eng::Input::PointerAction::Down, {column.x * 0.5f, start.y});
    Frames(1);
    eng::Input::QueueOutputPointer(eng::Input::PointerAction::Up, start);
    Frames(2);
    FramesUntilIdle();
    EXPECT_EQ(currentName(), "Menu");

    // The bars are one quiet colour, top to bottom, not what the column shows.
    Frames(1);
    eng::Image frame = app->ReadLastFrame();
    ASSERT_EQ(frame.Width(), windowSize.width);
    eng::Rgba8 top = frame.GetPixel(2, 2), bottom = frame.GetPixel(windowSize.width - 3, windowSize.height - 3);
    EXPECT_TRUE(top == bottom);
    // The menu is drawn in the column: many colours there, where the bars have one.
    std::set<uint32_t> colours;
    for (int y = 0; y < frame.Height(); y += 12)
        for (int x = int(column.x); x < int(column.x + column.w); x += 12) {
            eng::Rgba8 p = frame.GetPixel(x, y);
            colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 40u) << "the menu is drawn in the column";
    eng::Rect play = RectOnOutput("Button Start");
    eng::Rgba8 onPlay = frame.GetPixel(int(play.x + play.w * 0.08f), int(start.y)); // left of the arrow
    EXPECT_GT(int(onPlay.g), int(onPlay.r) + 40) << "PLAY's green is under its button's rectangle";
}

std::string SizeName(const ::testing::TestParamInfo<eng::PixelSize>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Windows, PlayColumnLayoutTest,
                         ::testing::Values(eng::PixelSize{1280, 720}, eng::PixelSize{960, 960}, eng::PixelSize{1920, 1080},
                                           eng::PixelSize{540, 960}),
                         SizeName);
INSTANTIATE_TEST_SUITE_P(WideWindows, PlayColumnBarsTest,
                         ::testing::Values(eng::PixelSize{1280, 720}, eng::PixelSize{960, 960}, eng::PixelSize{1920, 1080}),
                         SizeName);

} // namespace
} // namespace menustest
