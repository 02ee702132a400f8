/*
 * Checks a headless display, whose cleared pixels are read back, and an offscreen window, whose
 * size changes are reported to listeners. The window test resizes through SDL, hands the queued
 * events to HandleEvent and compares what the listener heard with the display's own size.
 */
#include "platform/gfx/Display.h"

#include "GfxTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using gfxtest::Backend;

TEST(Display, HeadlessDisplayHasTheRequestedPixelSize)
{
    auto display = eng::Display::CreateForTests(108, 192);
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->IsHeadless());
    EXPECT_EQ(display->OutputSize(), (eng::PixelSize{108, 192}));
    EXPECT_EQ(display->PixelRatio(), eng::Vec2(1.0f, 1.0f));
    EXPECT_EQ(display->RendererName(), "software");

    display->Clear(eng::Color::FromHex(0x336699));
    display->Present();
    eng::Image image = display->ReadPixels();
    ASSERT_EQ(image.Width(), 108);
    ASSERT_EQ(image.Height(), 192);
    EXPECT_TRUE(gfxtest::PixelNear(image, 0, 0, {0x33, 0x66, 0x99, 255}, 0));
    // The last pixel of 108x192; with tolerance 0 at both ends, the clear must reach the far
    // corner in the exact colour.
    EXPECT_TRUE(gfxtest::PixelNear(image, 107, 191, {0x33, 0x66, 0x99, 255}, 0));
}

TEST(Display, RejectsImpossibleSizes)
{
    EXPECT_EQ(eng::Display::CreateForTests(0, 100), nullptr);
    EXPECT_EQ(eng::Display::CreateForTests(100, -1), nullptr);
}

TEST(Display, WindowReportsResizesToListenersAndConvertsMouse)
{
    auto display = gfxtest::MakeDisplay(Backend::OffscreenWindow, 90, 160);
    if (!display) INKFROG_SKIP_UNLESS_CI() << "no window renderer on this machine";
    ASSERT_FALSE(display->IsHeadless());
    EXPECT_EQ(display->OutputSize(), (eng::PixelSize{90, 160}));

    std::vector<eng::PixelSize> reported;
    int id = display->AddResizeListener([&](eng::PixelSize size) { reported.push_back(size); });
    SDL_SetWindowSize(display->Window(), 120, 200);
    // Gathered over the whole queue, since a later event that changes nothing must not wipe out an
    // earlier true.
    bool changed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) changed |= display->HandleEvent(event);
    EXPECT_TRUE(changed);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], display->OutputSize());
    // The window was sized in window units but the report is in pixels: a ratio of 2 would give
    // 240.
    EXPECT_EQ(reported[0].width, 120 * int(display->PixelRatio().x));

    eng::Vec2 ratio = display->PixelRatio();
    EXPECT_EQ(display->WindowToPixels({10.0f, 20.0f}), eng::Vec2(10.0f * ratio.x, 20.0f * ratio.y));

    // Same size again: nothing to report; a removed listener hears nothing.
    EXPECT_FALSE(display->RefreshSize());
    display->RemoveResizeListener(id);
    // A real change from 120x200, so a listener still attached would have raised the count to 2.
    SDL_SetWindowSize(display->Window(), 100, 100);
    while (SDL_PollEvent(&event)) display->HandleEvent(event);
    EXPECT_EQ(reported.size(), 1u);
}

} // namespace
