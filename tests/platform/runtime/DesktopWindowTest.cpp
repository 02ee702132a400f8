/*
 * Checks how a desktop window's place and size are saved, judged and restored, and how its icon is
 * loaded. The first tests call DesktopWindow's static functions directly, on a prefs file or on
 * plain rectangles. The later ones run a whole Application and look at what it leaves in the prefs
 * file of a temporary folder. Both sides use the same file, so a test closes the shared store
 * before reading that file through a Prefs of its own.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/World.h"
#include "platform/gfx/Display.h"
#include "platform/input/Input.h"
#include "platform/resources/DataPaths.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/DesktopWindow.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

// World, Input, the shared Prefs and the data folder are global state, so the fixture clears them
// around each test and one run cannot leak into the next.
class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override
    {
        World::Get().Reset();
        Input::Reset();
        // The fixture's `data` folder is destroyed after TearDown, so the shared store in it has
        // to be closed by then.
        Prefs::CloseShared();
        DataFolder::Reset();
    }

    // A game in a real window on SDL's offscreen driver, keeping its settings in `data`.
    Options WindowOptions() const
    {
        Options o;
        o.dataDir = data.str();
        return o;
    }

    testsupport::TempDir data;
};

TEST_F(DesktopWindowTest, SavedGeometryIsReadBackOnlyWhenWhole)
{
    Prefs prefs(data.path() / Prefs::FILE_NAME);
    EXPECT_FALSE(DesktopWindow::Load(prefs)) << "nothing saved yet";
    DesktopWindow::Save(prefs, {-40, 25, 700, 900});
    EXPECT_EQ(DesktopWindow::Load(prefs), (WindowGeometry{-40, 25, 700, 900}));

    // Each row spoils or keeps one number of a good geometry. MIN_SIZE itself is accepted, while
    // one less, zero and MAX_SIZE + 1 make the whole geometry count as not saved.
    struct Case {
        const char* key;
        int value;
        bool kept;
    } cases[] = {
        {DesktopWindow::WIDTH_PREF, DesktopWindow::MIN_SIZE, true},
        {DesktopWindow::WIDTH_PREF, DesktopWindow::MIN_SIZE - 1, false},
        {DesktopWindow::HEIGHT_PREF, DesktopWindow::MAX_SIZE + 1, false},
        {DesktopWindow::HEIGHT_PREF, 0, false},
    };
    for (const Case& c : cases) {
        // Saved afresh for each row; otherwise the too small width of the second row would still
        // be there and make the height rows fail for the wrong reason.
        DesktopWindow::Save(prefs, {10, 20, 700, 900});
        prefs.SetInt(c.key, c.value);
        EXPECT_EQ(DesktopWindow::Load(prefs).has_value(), c.kept) << c.key << " = " << c.value;
    }
    DesktopWindow::Save(prefs, {10, 20, 700, 900});
    prefs.DeleteKey(DesktopWindow::Y_PREF);
    EXPECT_FALSE(DesktopWindow::Load(prefs)) << "a half-saved place";
}

TEST_F(DesktopWindowTest, APlaceIsKeptOnlyWhileEnoughOfItIsOnAScreen)
{
    // Two screens side by side, the second one lower.
    std::vector<WindowGeometry> screens{{0, 0, 1920, 1080}, {1920, 200, 1280, 1024}};
    // The edge rows are built from MIN_VISIBLE. A window 540 wide at x = -540 + m ends at x = m,
    // so m points show; one step further left leaves m - 1. The last row spans heights 100 to 150,
    // above the second screen's top at 200, so only its m / 2 points on the first screen count.
    const int m = DesktopWindow::MIN_VISIBLE;
    struct Case {
        WindowGeometry window;
        bool onScreen;
    } cases[] = {
        {{100, 100, 540, 960}, true},
        {{2000, 300, 540, 960}, true},             // on the second screen
        {{-540 + m, 100, 540, 960}, true},          // hanging off the left, just enough left
        {{-540 + m - 1, 100, 540, 960}, false},     // one point too little
        {{100, 1080 - m, 540, 960}, true},
        {{100, 1080 - m + 1, 540, 960}, false},     // below the first screen
        {{3200, 300, 540, 960}, false},             // right of both
        {{1920 - m / 2, 100, 540, 50}, false},      // too low to grab, between the screens' heights
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopWindow::IsOnScreen(c.window, screens), c.onScreen)
            << c.window.x << "," << c.window.y << " " << c.window.width << "x" << c.window.height;
}

TEST_F(DesktopWindowTest, TheIconIsDrawnFromTheGamesSvgAndABrokenOneGivesNone)
{
    SDL_Surface* icon = DesktopWindow::LoadIcon(std::filesystem::path(INKFROG_SOURCE_DIR) / "packaging" /
                                                (std::string(DataPaths::AppId()) + ".svg"));
    ASSERT_NE(icon, nullptr) << SDL_GetError();
    EXPECT_EQ(icon->w, DesktopWindow::ICON_SIZE);
    EXPECT_EQ(icon->h, DesktopWindow::ICON_SIZE);
    // The caller owns the surface that LoadIcon returns and has to free it.
    SDL_FreeSurface(icon);

    // The temporary stream closes at the end of the statement, so the cut-off tag is on disk
    // before LoadIcon reads it.
    std::ofstream(data.path() / "broken.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\"";
    EXPECT_EQ(DesktopWindow::LoadIcon(data.path() / "broken.svg"), nullptr);
    EXPECT_EQ(DesktopWindow::LoadIcon(data.path() / "missing.svg"), nullptr);
}

TEST_F(DesktopWindowTest, TheWindowComesBackWhereItWasAndF11SwitchesFullscreen)
{
    {
        // The inner scope ends this run completely before the saved geometry is checked.
        Application app(WindowOptions());
        if (!app.Start()) GTEST_SKIP() << "no window here: " << app.lastError();
        SDL_Window* window = app.display()->Window();
        ASSERT_NE(window, nullptr);
        EXPECT_STREQ(SDL_GetWindowTitle(window), "inkfrog");
        EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
        EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_ALLOW_HIGHDPI);
        EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);

        SDL_SetWindowSize(window, 600, 800);
        SDL_SetWindowPosition(window, 30, 40);
        app.RunFrames(2);

        // Fullscreen and back: what is saved is the window the player arranged.
        Input::QueueKey(SDLK_F11, true);
        app.RunFrames(1);
        EXPECT_TRUE(app.display()->IsFullscreen());
        // The release goes in between two presses, and on its own it must leave the mode alone.
        Input::QueueKey(SDLK_F11, false);
        app.RunFrames(1);
        EXPECT_TRUE(app.display()->IsFullscreen()) << "only a press switches";
        Input::QueueKey(SDLK_F11, true);
        app.RunFrames(1);
        EXPECT_FALSE(app.display()->IsFullscreen());
        EXPECT_EQ(app.display()->WindowSize(), (PixelSize{600, 800})) << "back to the window's own size";
        Input::QueueKey(SDLK_F11, false);
        app.RunFrames(1);
        Input::QueueKey(SDLK_F11, true);
        app.RunFrames(1);
        EXPECT_TRUE(app.display()->IsFullscreen()) << "the run ends in fullscreen";
    }
    // Reading through a separate Prefs shows what reached the file. The run ended in fullscreen,
    // yet the windowed 600x800 at 30,40 must be what was stored.
    Prefs::CloseShared();
    EXPECT_EQ(DesktopWindow::Load(Prefs(data.path() / Prefs::FILE_NAME)), (WindowGeometry{30, 40, 600, 800}));

    Application again(WindowOptions());
    // Asserted rather than skipped, because the first run has already shown that a window can be
    // opened here.
    ASSERT_TRUE(again.Start());
    int x = 0, y = 0;
    SDL_GetWindowPosition(again.display()->Window(), &x, &y);
    EXPECT_EQ(again.display()->WindowSize(), (PixelSize{600, 800}));
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
}

TEST_F(DesktopWindowTest, AWindowSizeOnTheCommandLineWinsAndHeadlessRunsLeaveNoTrace)
{
    {
        Prefs prefs(data.path() / Prefs::FILE_NAME);
        DesktopWindow::Save(prefs, {30, 40, 600, 800});
    }
    Options headless = WindowOptions();
    headless.headless = true;
    {
        Application app(headless);
        ASSERT_TRUE(app.Start());
        // The saved 600x800 plays no part without a window; the size comes from the options, which
        // were left at their defaults.
        EXPECT_EQ(app.outputSize(), (PixelSize{540, 960})) << "a headless run draws at --window's size";
    }
    Prefs::CloseShared();
    EXPECT_EQ(DesktopWindow::Load(Prefs(data.path() / Prefs::FILE_NAME)), (WindowGeometry{30, 40, 600, 800}));

    Options given = WindowOptions();
    given.windowWidth = 300;
    given.windowHeight = 400;
    // This flag marks the size as asked for, which lets 300x400 win over the stored 600x800.
    given.windowSizeGiven = true;
    Application app(given);
    if (!app.Start()) GTEST_SKIP() << "no window here: " << app.lastError();
    EXPECT_EQ(app.display()->WindowSize(), (PixelSize{300, 400}));
}

} // namespace
