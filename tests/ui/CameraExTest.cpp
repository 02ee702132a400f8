/*
 * Checks that CameraEx picks an orthographic size that shows a whole view rectangle in any window
 * shape. The window is simulated through the static fallback output size, which the fixture saves
 * and puts back, and the world is reset around each test. The tests cover a table of window
 * shapes, a resize while running, and a fitter that has no camera until one is named.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "ui/CameraEx.h"

namespace {

class CameraExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Saved = eng::Graphics::fallbackOutputSize;
        eng::World::Get().Reset();
    }
    void TearDown() override
    {
        eng::World::Get().Reset();
        eng::Graphics::fallbackOutputSize = m_Saved;
    }
    // A main camera with a fitter, enabled on a window of w x h pixels.
    static CameraEx* MakeCamera(int w, int h, eng::Vec2 view)
    {
        eng::Graphics::fallbackOutputSize = {w, h};
        eng::GameObject* go = eng::GameObject::Create("Main Camera");
        // The object stays inactive while it is put together, so that the fitter is first enabled
        // with viewSize already set.
        go->SetActive(false);
        auto* camera = go->AddComponent<eng::Camera>();
        // A starting size that no case expects, so a fitter that does nothing fails the check.
        camera->SetOrthographicSize(1.0f);
        auto* fit = go->AddComponent<CameraEx>();
        fit->viewSize = view;
        go->SetActive(true);
        return fit;
    }

private:
    eng::PixelSize m_Saved;
};

TEST_F(CameraExTest, WholeViewIsVisibleOnEveryWindowShape)
{
    struct Case {
        const char* shape;
        int w, h;
        eng::Vec2 view;
        float size;
    };
    // The expected size is the larger of half the view height and half the view width divided by
    // the aspect. At 1080 x 1920 the width needs 5 / 0.5625 = 8.89, so the height wins with 8.9;
    // at 1080 x 2340 the width needs 10.83 and wins.
    const Case cases[] = {
        {"9:19.5 portrait, square view", 900, 1950, {10, 10}, 10.0f / (2.0f * 900.0f / 1950.0f)}, // about 10.83
        // A wide window gives the game a portrait column of its height (608 of 1920, 450 of 800).
        {"16:9 landscape, square view", 1920, 1080, {10, 10}, 10.0f / (2.0f * 608.0f / 1080.0f)},
        {"square window, square view", 800, 800, {10, 10}, 10.0f / (2.0f * 450.0f / 800.0f)},
        {"9:16 phone, play field", 1080, 1920, {10, 17.8f}, 8.9f},
        {"9:19.5 phone, play field", 1080, 2340, {10, 17.8f}, 10.0f / (2.0f * 1080.0f / 2340.0f)},
        {"3:4 tablet, play field", 1536, 2048, {10, 17.8f}, 8.9f},
        {"desktop landscape, play field", 1280, 720, {10, 17.8f}, 8.9f},
        {"default window, play field", 540, 960, {10, 17.8f}, 8.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        CameraEx* fit = MakeCamera(c.w, c.h, c.view);
        eng::Camera* camera = fit->targetCamera();
        ASSERT_NE(camera, nullptr);
        EXPECT_NEAR(camera->orthographicSize(), c.size, 1e-3f);
        // Every corner of the view lies inside what the camera sees.
        const eng::Rect seen = camera->worldRect();
        EXPECT_LE(seen.x, -c.view.x / 2 + 1e-3f);
        EXPECT_GE(seen.x + seen.w, c.view.x / 2 - 1e-3f);
        EXPECT_LE(seen.y, -c.view.y / 2 + 1e-3f);
        EXPECT_GE(seen.y + seen.h, c.view.y / 2 - 1e-3f);
        // Removed at once, so the next case does not start with two main cameras in the world.
        eng::World::Get().DestroyImmediate(&fit->gameObject());
    }
}

TEST_F(CameraExTest, ResizedWindowIsFittedAgain)
{
    CameraEx* fit = MakeCamera(1920, 1080, {10, 17.8f});
    EXPECT_NEAR(fit->targetCamera()->orthographicSize(), 8.9f, 1e-4f);
    // Nobody calls Apply after the change: one ordinary frame has to be enough for the fitter to
    // notice the new size.
    eng::Graphics::fallbackOutputSize = {900, 1950};
    eng::World::Get().Frame(1.0f / 60.0f);
    EXPECT_NEAR(fit->targetCamera()->orthographicSize(), 10.0f / (2.0f * 900.0f / 1950.0f), 1e-3f);
}

TEST_F(CameraExTest, WithoutACameraNothingHappens)
{
    eng::GameObject* go = eng::GameObject::Create("Fitter");
    auto* fit = go->AddComponent<CameraEx>();
    EXPECT_EQ(fit->targetCamera(), nullptr);
    fit->Apply();
    eng::World::Get().Frame(1.0f / 60.0f);

    // A camera elsewhere may be named as the target.
    auto* other = eng::GameObject::Create("Other")->AddComponent<eng::Camera>();
    eng::Graphics::fallbackOutputSize = {1920, 1080};
    fit->SetTargetCamera(other);
    // No frame runs between naming the camera and this check, so SetTargetCamera itself must fit
    // it. viewSize was left at its default, and the number expected is that of a view 10 units
    // wide.
    EXPECT_NEAR(other->orthographicSize(), 10.0f / (2.0f * 608.0f / 1080.0f), 1e-4f); // the column of 1920 x 1080
}

} // namespace
