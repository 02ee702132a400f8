#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "OnScreenFixture.h"
#include "level/ThumbnailCapturer.h"
#include "platform/gfx/Image.h"

namespace {

// Levels of two chapters drawn by the real renderer with the shipped looks, art and screens.
// Set INKFROG_CHAPTER_SCREENSHOTS to a folder to keep the pictures.
class ChapterLookOnScreenTest : public modestest::OnScreenTest {
protected:
    void SetUp() override
    {
        const std::filesystem::path shipped = INKFROG_SOURCE_DIR "/assets";
        for (const char* folder : {"Sprites", "Items", "Modes", "States", "Prefabs", "Cosmetics", "Animators", "Data"})
            std::filesystem::copy(shipped / folder, assets.path() / folder, std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(shipped / "FreePrizeSetting.json", assets.path() / "FreePrizeSetting.json");
        std::filesystem::create_directories(assets.path() / "Levels" / "Main");
        std::ofstream(assets.path() / "Levels" / "Main" / "count") << "40";
        // The same level in both chapters: a fixed ball over a frog.
        for (int level : {kMeadow, kDusk})
            std::ofstream(assets.path() / "Levels" / "Main" / ("level_" + std::to_string(level)))
                << R"(Metadata|0 0 0 1 1|{"ink":10}|BallStatic1|0 2 0 2 2||Glass|0 -2 0 1 1|{"manualSmile":false})";
        Start(assets.path());
    }
    eng::Image Draw(int level)
    {
        controller->StartGame("Main", level, false);
        app->RunFrames(3);
        eng::Image frame = app->ReadLastFrame();
        if (const char* folder = std::getenv("INKFROG_CHAPTER_SCREENSHOTS"))
            app->SaveScreenshot(std::string(folder) + "/chapter_level_" + std::to_string(level) + ".png");
        controller->TearDown();
        app->RunFrames(2);
        return frame;
    }
    // Summed difference of the three channels, 0..765.
    static int Difference(eng::Rgba8 a, eng::Rgba8 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

    static constexpr int kMeadow = 2; // chapter 1
    static constexpr int kDusk = 32;  // chapter 4
    testsupport::TempDir assets;
};

TEST_F(ChapterLookOnScreenTest, TwoChaptersDrawDifferentSceneryBehindTheSameFrog)
{
    const eng::Image meadow = Draw(kMeadow);
    const eng::Image dusk = Draw(kDusk);
    ASSERT_FALSE(meadow.Empty());
    ASSERT_FALSE(dusk.Empty());

    // Pixels of the 540 x 960 frame: open sky at the sides, the ground strip between the bottom
    // buttons, the fixed ball at (0, 2) and the frog's body at (0, -2).
    struct Spot {
        const char* what;
        int x, y;
        bool differs;
    };
    for (Spot s : {Spot{"sky, left", 30, 300, true}, Spot{"sky, right", 510, 600, true}, Spot{"ground", 270, 830, true},
                   Spot{"the fixed ball", 270, 372, true}, Spot{"the frog", 270, 600, false}}) {
        SCOPED_TRACE(s.what);
        const int difference = Difference(meadow.GetPixel(s.x, s.y), dusk.GetPixel(s.x, s.y));
        if (s.differs) EXPECT_GT(difference, 30);
        else EXPECT_LT(difference, 6) << "the frog looks the same in every chapter";
    }
    // Each chapter stands on a ground of its own, not on the bare sky colour.
    for (const eng::Image* frame : {&meadow, &dusk})
        EXPECT_GT(Difference(frame->GetPixel(270, 830), frame->GetPixel(30, 300)), 60) << (frame == &meadow ? "meadow" : "dusk");
}

TEST_F(ChapterLookOnScreenTest, ALevelsPictureLeavesTheSceneryOutAndThePlayGoesOnWithIt)
{
    ThumbnailCapturer* capturer = eng::GameObject::Create("ThumbnailCapturer")->AddComponent<ThumbnailCapturer>();
    controller->StartGame("Main", kDusk, false);
    app->RunFrames(3);
    const eng::Image picture = capturer->Capture();
    ASSERT_FALSE(picture.Empty());
    // The corners are open sky in play: in the picture they are clear, as in the built-in pictures.
    for (auto [x, y] : {std::pair{4, 4}, std::pair{picture.Width() - 5, 4}, std::pair{4, picture.Height() - 5}})
        EXPECT_EQ(picture.GetPixel(x, y).a, 0) << x << ", " << y;
    app->RunFrames(2);
    const eng::Image frame = app->ReadLastFrame();
    EXPECT_GT(Difference(frame.GetPixel(270, 830), frame.GetPixel(30, 300)), 60) << "the ground is back on screen";
}

} // namespace
