#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OnScreenFixture.h"
#include "economy/PlayerData.h"
#include "frame/GStateManager.h"
#include "frame/GameStatics.h"
#include "frame/Sounds.h"
#include "level/WaterDrop.h"
#include "modes/CompleteStarCallBack.h"
#include "modes/GameController.h"
#include "modes/Main.h"
#include "modes/MainModeResult.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/gfx/Image.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/runtime/Application.h"
#include "platform/storage/Prefs.h"
#include "support/TempDir.h"
#include "ui/Popup.h"
#include "ui/PopupYesNo.h"

namespace {

// The result screen, the third-star offer and the notice boxes as the player sees them, drawn by
// the real renderer. Set INKFROG_RESULT_SCREENSHOTS to a folder to keep the pictures.
class ResultOnScreenTest : public modestest::OnScreenTest {
protected:
    void SetUp() override
    {
        // The shipped art and screens; the levels are the test's own, with no ink budget, so that
        // a win earns just the stars the record holds.
        const std::filesystem::path shipped = INKFROG_SOURCE_DIR "/assets";
        for (const char* folder : {"Sprites", "Items", "Modes", "States", "Prefabs", "Cosmetics", "Animators"})
            std::filesystem::copy(shipped / folder, assets.path() / folder, std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(shipped / "FreePrizeSetting.json", assets.path() / "FreePrizeSetting.json");
        std::filesystem::create_directories(assets.path() / "Levels" / "Main");
        std::ofstream(assets.path() / "Levels" / "Main" / "count") << "30";
        std::ofstream(assets.path() / "Levels" / "Main" / "level_3")
            << R"(Metadata|0 0 0 1 1|{"ink":0}|Glass|2 -4 0 1 1|{"manualSmile":false}|BoardStatic|0 -5.5 0 1 1|{"size":{"x":8,"y":0.4}})";
        Start(assets.path());
    }
    void Keep(const char* name)
    {
        if (const char* folder = std::getenv("INKFROG_RESULT_SCREENSHOTS"))
            app->SaveScreenshot(std::string(folder) + "/" + name + ".png");
    }
    // Share of the frame (or of the rows from y0 to y1) in the warm yellow of a gold star.
    static double GoldShare(const eng::Image& frame, int y0 = 0, int y1 = -1)
    {
        long gold = 0, all = 0;
        if (y1 < 0) y1 = frame.Height();
        for (int y = y0; y < y1; y += 2)
            for (int x = 0; x < frame.Width(); x += 2) {
                eng::Rgba8 p = frame.GetPixel(x, y);
                ++all;
                if (p.r > 220 && p.g > 150 && p.g < 230 && p.b < 90) ++gold;
            }
        return all ? double(gold) / double(all) : 0.0;
    }
    Main* mode() const { return dynamic_cast<Main*>(controller->gameMode()); }

    testsupport::TempDir assets;
};

TEST_F(ResultOnScreenTest, TheResultShowsItsEarnedStarsOnceTheEntranceHasRun)
{
    double gold[2] = {0, 0};
    int i = 0;
    const std::filesystem::path shipped = INKFROG_SOURCE_DIR "/assets";
    std::filesystem::create_directories(assets.path() / "Audio");
    Sounds* sounds = eng::GameObject::Create("Sounds")->AddComponent<Sounds>();
    SoundClip Sounds::*const slots[] = {&Sounds::Sfx_Star_1, &Sounds::Sfx_Star_2, &Sounds::Sfx_Star_3};
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "star_" + std::to_string(n);
        std::filesystem::copy(shipped / "Audio" / (name + ".wav"), assets.path() / "Audio" / (name + ".wav"));
        sounds->*slots[n - 1] = SoundClip::Load("Audio/" + name);
    }
    std::vector<std::string> chimes;
    Sounds::OnPlayed = [&chimes](const std::string& path) {
        if (path.starts_with("Audio/star_")) chimes.push_back(path);
    };
    for (int stars : {1, 3}) {
        PlayerData::Instance()->CompleteLevel(3, stars);
        controller->StartGame("Main", 3, false);
        app->RunFrames(2);
        chimes.clear();
        mode()->Load("Result");
        app->RunFrames(60 * 6);
        ASSERT_EQ(mode()->currentState()->stateName(), "Result");
        // Each star lands with its own chime, rising.
        const std::vector<std::string> all = {"Audio/star_1", "Audio/star_2", "Audio/star_3"};
        EXPECT_EQ(chimes, std::vector<std::string>(all.begin(), all.begin() + stars));
        gold[i++] = GoldShare(app->ReadLastFrame());
        Keep(stars == 3 ? "result_3_stars" : "result_1_star");
        controller->TearDown();
        app->RunFrames(2);
    }
    EXPECT_GT(gold[0], 0.003) << "one gold star";
    EXPECT_GT(gold[1], gold[0] * 1.8) << "three gold stars draw far more gold than one";
    Sounds::OnPlayed = nullptr;
}

TEST_F(ResultOnScreenTest, TheThirdStarOfferAndTheNoticeBoxesDraw)
{
    controller->StartGame("Main", 3, false);
    app->RunFrames(2);
    // The rows of the offer's stars, in the middle of the screen.
    const int top = 250, bottom = 420;
    const double before = GoldShare(app->ReadLastFrame(), top, bottom);
    mode()->ShowPopup("CompleteStar", CompleteStarCallBack{[](bool) {}});
    app->RunFrames(60);
    EXPECT_GT(GoldShare(app->ReadLastFrame(), top, bottom), before + 0.02) << "the two earned stars are drawn";
    Keep("complete_star");
    mode()->ClosePopup();

    Popup::OpenAlertDialog("Locked", "Collect 24 stars to unlock more levels.", "Ok", {});
    app->RunFrames(2);
    Keep("alert");
    Popup::Instance()->OnButtonOK();
    PopupYesNo::ShowYesNo("Buy hint?", "Spend 100 coins for a hint?", {}, "BUY");
    app->RunFrames(60);
    EXPECT_TRUE(Popups::IsShowed);
    Keep("yes_no");
}

// Share of strongly coloured pixels in the middle of the screen.
double ColouredShare(const eng::Image& frame)
{
    long coloured = 0, all = 0;
    for (int y = 300; y < 600; y += 3)
        for (int x = 120; x < 420; x += 3) {
            const eng::Rgba8 p = frame.GetPixel(x, y);
            const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
            ++all;
            if (hi - lo > 70) ++coloured;
        }
    return double(coloured) / double(all);
}

TEST_F(ResultOnScreenTest, ThePrizeMachinesDraw)
{
    struct Case {
        const char* popup;
        double coloured; // the wheel's seven colours fill the middle; the capsule box is mostly glass
    };
    for (const Case& c : {Case{"Gacha", 0.5}, Case{"GachaBall", 0.1}}) {
        controller->StartGame("Main", 3, false);
        app->RunFrames(2);
        mode()->ShowPopup(c.popup);
        app->RunFrames(60);
        Keep(c.popup);
        EXPECT_GT(ColouredShare(app->ReadLastFrame()), c.coloured) << c.popup;
        mode()->ClosePopup();
        controller->TearDown();
        app->RunFrames(2);
    }
}

} // namespace
