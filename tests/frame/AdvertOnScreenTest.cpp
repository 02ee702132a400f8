#include <gtest/gtest.h>

#include <cstdlib>

#include "frame/App.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/gfx/Image.h"
#include "platform/input/Input.h"
#include "platform/runtime/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/AdManager.h"
#include "support/TempDir.h"

namespace {

// The advert as the player meets it: drawn over the screen, swallowing touches, closed by its
// own button.
class AdvertOnScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = eng::Application::StartHeadlessForTests(data.path(), {540, 960});
        ASSERT_TRUE(app);
        eng::AdService::ResetForTests();
        App::ResetAdPacingForTests();
        auto& s = eng::AdService::settings();
        s.loadSeconds = 0.1f;
        s.videoSeconds = 2.0f;

        // A game screen whose whole surface is one button.
        eng::GameObject* screen = eng::GameObject::Create("Screen");
        screen->AddComponent<eng::ui::Canvas>();
        screen->AddComponent<eng::ui::GraphicRaycaster>();
        eng::GameObject* button = eng::GameObject::Create("Everywhere", &screen->transform());
        button->AddComponent<eng::ui::RectTransform>()->Stretch();
        button->AddComponent<eng::ui::Image>()->SetColor(eng::Color::FromHex(0x20C040));
        button->AddComponent<eng::ui::Button>()->onClick().AddListener([this] { ++screenTaps; });

        eng::GameObject::Create("AdManager")->AddComponent<AdManager>();
        app->RunFrames(12);
    }
    void TearDown() override
    {
        eng::AdService::ResetForTests();
        App::ResetAdPacingForTests();
        app.reset();
    }
    void Tap(eng::Vec2 screenPoint)
    {
        eng::Input::QueuePointer(eng::Input::PointerAction::Down, screenPoint);
        app->RunFrames(1);
        eng::Input::QueuePointer(eng::Input::PointerAction::Up, screenPoint);
        app->RunFrames(1);
    }

    testsupport::TempDir data;
    std::unique_ptr<eng::Application> app;
    int screenTaps = 0;
};

TEST_F(AdvertOnScreenTest, TheVideoCoversTheScreenTakesItsTouchesAndItsCloseButtonEndsItWithoutReward)
{
    Tap({270, 480});
    ASSERT_EQ(screenTaps, 1) << "the screen takes taps before the advert";

    bool paid = false;
    App::ShowVideo(nullptr, [&] { paid = true; });
    app->RunFrames(2);
    ASSERT_NE(eng::AdService::currentAdvert(), nullptr);
    if (const char* out = std::getenv("INKFROG_AD_SCREENSHOT")) app->SaveScreenshot(out);

    // The shield is drawn over the green screen, corner to corner.
    eng::Image frame = app->ReadLastFrame();
    for (auto [x, y] : {std::pair{5, 5}, std::pair{535, 955}, std::pair{5, 480}}) {
        eng::Rgba8 p = frame.GetPixel(x, y);
        EXPECT_FALSE(p.r == 0x20 && p.g == 0xC0 && p.b == 0x40) << x << "," << y;
    }

    Tap({270, 900}); // below the advert's card, on its shield
    Tap({270, 480}); // on the card itself
    EXPECT_EQ(screenTaps, 1) << "touches stop at the advert";

    // The close button sits in the top right corner: 130 units wide, 50 from the right edge and
    // 70 from the top of the 1242-unit-wide canvas.
    float scale = 540.0f / 1242.0f;
    Tap({540.0f - (50 + 65) * scale, (70 + 65) * scale});
    EXPECT_EQ(eng::AdService::currentAdvert(), nullptr);
    app->RunFrames(30);
    EXPECT_FALSE(paid);
    EXPECT_FLOAT_EQ(App::s_LastRewardedAdWatched, -60.0f);
    Tap({270, 480});
    EXPECT_EQ(screenTaps, 2) << "the screen takes taps again";
}

} // namespace
