#include <cstdlib>
#include <set>

#include "MenusFixture.h"
#include "platform/gfx/Image.h"

namespace menustest {
namespace {

// How many different colours a frame shows on a coarse grid: a screen hidden behind the fade's
// cover or left blank shows a handful, a drawn screen many.
size_t ColourCount(const eng::Image& frame)
{
    std::set<uint32_t> colours;
    for (int y = 0; y < frame.Height(); y += 12)
        for (int x = 0; x < frame.Width(); x += 12) {
            eng::Rgba8 p = frame.GetPixel(x, y);
            colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
        }
    return colours.size();
}

class MenuScreensDrawTest : public MenusTest {
protected:
    // Set INKFROG_MENU_SHOTS to a folder to keep the pictures of every screen for a look.
    void Shoot(const std::string& name)
    {
        Frames(2);
        eng::Image frame = app->ReadLastFrame();
        ASSERT_FALSE(frame.Empty());
        EXPECT_GT(ColourCount(frame), 40u) << name << " looks blank";
        if (const char* folder = std::getenv("INKFROG_MENU_SHOTS")) app->SaveScreenshot(std::filesystem::path(folder) / (name + ".png"));
    }
};

TEST_F(MenuScreensDrawTest, EveryMenuScreenIsDrawnOverTheFade)
{
    GiveStars({{1, 3}, {2, 3}, {3, 2}, {4, 1}, {5, 3}});
    GiveStarsToChapters(0, 0);
    BootGame();
    Shoot("menu");
    Open("Setting");
    Shoot("setting");
    Open("Chapter Choose");
    Shoot("chapters");
    Open("Level Choose");
    Shoot("levels");
    Open("Shop Cosmetic");
    Shoot("skins");
}

} // namespace
} // namespace menustest
