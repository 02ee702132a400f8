/*
 * Checks how cameras convert between pixels and world units, which camera counts as the main one,
 * and what several cameras leave on the screen or in a render target. The conversion tests compare
 * the camera's answers with values worked out from the output size, while the drawing tests run a
 * frame through the world and probe single pixels. They share the fixture's 200 x 400 display and
 * camera, and the global state behind Graphics and World. The first test replaces the installed
 * display and puts the fixture's back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/RenderTarget.h"
#include "platform/render/SpriteRenderer.h"
#include "RenderTestSupport.h"

using namespace eng;
using namespace rendertest;
using gfxtest::PixelNear;

namespace {

class CameraTest : public RenderTest {};

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWaysOnEveryWindowShape)
{
    struct Case {
        const char* name;
        int width, height;
        float size;
        Vec2 position;
    } cases[] = {
        {"portrait", 540, 960, 8.9f, {0, 0}},
        {"tall phone", 1080, 2340, 8.9f, {1.5f, -2}},
        {"landscape", 960, 540, 5, {-3, 4}},
        {"square", 300, 300, 1, {0.25f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shaped = Display::CreateForTests(c.width, c.height);
        ASSERT_TRUE(shaped);
        // Graphics gets a raw pointer and shaped dies at the end of the pass, so the next display
        // must be installed before the camera is asked anything.
        Graphics::Install(shaped.get(), nullptr, nullptr, nullptr);
        // A wide output gives the game a portrait column of its height; the camera fills that.
        const int w = Graphics::outputSize().width, h = Graphics::outputSize().height;
        EXPECT_EQ(h, c.height);
        // Landscape: 540 * 9 / 16 = 303.75 rounds to 304, well under 960. The tall phone would
        // allow 1316, so its own 1080 wins.
        EXPECT_EQ(w, std::min(c.width, int(std::lround(c.height * 9.0f / 16.0f))));
        camera->transform().SetPosition(c.position);
        camera->SetOrthographicSize(c.size);

        // The orthographic size is half the visible height: 540 pixels over 2 * 5 units gives 54
        // pixels per unit.
        const float ppu = float(h) / (2 * c.size);
        EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), ppu);
        EXPECT_FLOAT_EQ(camera->aspect(), float(w) / float(h));
        // The centre of the output is the camera; the top-left corner is up and to the left.
        Vec2 centre = camera->ScreenToWorldPoint(Vec2{w / 2.0f, h / 2.0f});
        EXPECT_NEAR(centre.x, c.position.x, 1e-4f);
        EXPECT_NEAR(centre.y, c.position.y, 1e-4f);
        Vec2 topLeft = camera->ScreenToWorldPoint(Vec2{0, 0});
        // Half the visible width is size * w / h. Landscape: 5 * 304 / 540 = 2.81, so the left
        // edge is at -3 - 2.81 = -5.81 and the top at 4 + 5 = 9.
        EXPECT_NEAR(topLeft.x, c.position.x - c.size * w / h, 1e-3f);
        EXPECT_NEAR(topLeft.y, c.position.y + c.size, 1e-3f);
        // The rectangle's y is its bottom edge, so its top is y + h.
        Rect seen = camera->worldRect();
        EXPECT_NEAR(seen.x, topLeft.x, 1e-3f);
        EXPECT_NEAR(seen.y + seen.h, topLeft.y, 1e-3f);
        EXPECT_NEAR(seen.h, 2 * c.size, 1e-4f);

        // A world point one unit right and up lands ppu pixels right and up (y runs down on screen).
        Vec2 p = camera->WorldToScreenPoint(c.position + Vec2{1, 1});
        EXPECT_NEAR(p.x, w / 2.0f + ppu, 1e-2f);
        EXPECT_NEAR(p.y, h / 2.0f - ppu, 1e-2f);
        // Row 401 lies below the 300 x 300 output, so points outside the picture must survive the
        // round trip too.
        for (Vec2 screen : {Vec2{0, 0}, Vec2{17, 401}, Vec2{float(w), float(h)}}) {
            Vec2 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen));
            EXPECT_NEAR(back.x, screen.x, 1e-2f);
            EXPECT_NEAR(back.y, screen.y, 1e-2f);
        }
        // z passes through untouched.
        EXPECT_FLOAT_EQ(camera->ScreenToWorldPoint(Vec3{5, 5, -10}).z, -10.0f);
    }
    // Graphics still points at the last shaped display, which the loop has already destroyed.
    Graphics::Install(display.get(), textures.get(), fonts.get(), text.get());
}

TEST_F(CameraTest, WithoutADisplayCamerasStillConvertThroughTheFallbackSize)
{
    // TearDown uninstalls once more, so Uninstall has to bear a second call.
    Graphics::Uninstall();
    EXPECT_EQ(Graphics::outputSize(), Graphics::fallbackOutputSize);
    camera->SetOrthographicSize(5);
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), float(Graphics::fallbackOutputSize.height) / 10.0f);
    Vec2 centre = camera->WorldToScreenPoint(Vec2{0, 0});
    EXPECT_FLOAT_EQ(centre.x, Graphics::fallbackOutputSize.width / 2.0f);
    EXPECT_FLOAT_EQ(centre.y, Graphics::fallbackOutputSize.height / 2.0f);
    // Nothing is drawn, and nothing breaks.
    World::Get().Frame(1.0f / 60.0f);
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneAndFollowsEnabling)
{
    Camera* second = AddCamera({0, 0}, 1, Color::White());
    // Neither camera has been tagged yet, so an untagged one must do, and the earlier one is
    // expected.
    EXPECT_EQ(Camera::main(), camera);
    second->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), camera);
    // The other camera is already off through its object, so none is left to return.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, DrawsInDepthOrderAndOnlyTheLayersOfItsMask)
{
    // A second camera on top that clears nothing and sees only layer 8.
    Camera* overlay = AddCamera({0, 0}, 2, Color::White());
    overlay->SetClearFlags(Camera::ClearFlags::Nothing);
    overlay->SetDepth(5);
    overlay->SetCullingMask(1u << 8);
    // The two masks are complements, so each sprite below is seen by exactly one camera.
    camera->SetCullingMask(~(1u << 8));

    Image white(10, 10, gfxtest::WHITE);
    auto* a = GameObject::Create("on layer 0")->AddComponent<SpriteRenderer>();
    a->SetSprite(SpriteOf(white));
    a->SetColor(Color::FromHex(0xFF0000));
    a->transform().SetPosition({-0.5f, 0});
    auto* b = GameObject::Create("on layer 8")->AddComponent<SpriteRenderer>();
    b->gameObject().SetLayer(8);
    b->SetSprite(SpriteOf(white));
    b->SetColor(Color::FromHex(0x0000FF));
    b->transform().SetPosition({0.5f, 0});

    Image frame = Frame();
    EXPECT_TRUE(PixelNear(frame, 50, 200, gfxtest::RED));
    EXPECT_TRUE(PixelNear(frame, 150, 200, gfxtest::BLUE));
    EXPECT_TRUE(PixelNear(frame, 100, 50, BACKGROUND)); // the overlay did not clear

    // Swapping depths: the overlay now draws first and the main camera clears over it.
    overlay->SetDepth(-5);
    frame = Frame();
    EXPECT_TRUE(PixelNear(frame, 50, 200, gfxtest::RED));
    EXPECT_TRUE(PixelNear(frame, 150, 200, BACKGROUND));
}

TEST_F(CameraTest, ACameraWithATargetDrawsIntoItInsteadOfTheScreen)
{
    auto target = Graphics::CreateRenderTarget(50, 100);
    ASSERT_TRUE(target);
    Camera* capture = AddCamera({0, 0}, 1, Color::FromHex(0x00FF00));
    capture->SetTargetTexture(target.get());
    // Drawing after the main camera means a clear that leaked to the screen would cover the main
    // picture and be noticed.
    capture->SetDepth(10);
    EXPECT_FLOAT_EQ(capture->pixelsPerUnit(), 50.0f); // 100 pixels high over 2 units

    auto* s = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    s->SetSprite(SpriteOf(Image(20, 20, gfxtest::WHITE)));
    s->SetColor(Color::FromHex(0xFF0000));

    Image screen = Frame();
    Image captured = target->ReadPixels();
    EXPECT_TRUE(PixelNear(screen, 100, 200, gfxtest::RED));
    EXPECT_TRUE(PixelNear(screen, 5, 5, BACKGROUND)); // the target's green never reached the screen
    EXPECT_TRUE(PixelNear(captured, 25, 50, gfxtest::RED));
    EXPECT_TRUE(PixelNear(captured, 25, 46, gfxtest::RED)); // 0.2 units = 10 px: rows 45..54
    EXPECT_TRUE(PixelNear(captured, 25, 43, gfxtest::GREEN));
    EXPECT_TRUE(PixelNear(captured, 2, 2, gfxtest::GREEN));
    // The camera outlives target, which is freed when the test returns, so it must let go of the
    // pointer first.
    capture->SetTargetTexture(nullptr);
}

} // namespace
