// The canvas's shortcuts for the software renderer: pictures cut to the part on the screen, copies
// without blending where a picture covers what is behind it, nine-slice panels put together once,
// SVG rasters of exactly the size a still picture is shown at. Each must draw what the plain way
// draws.
#include "platform/gfx/Draw.h"

#include "GfxTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using eng::Color;
using eng::Image;
using eng::Rect;
using eng::Rgba8;
using eng::Vec2;
using gfxtest::BLACK;
using gfxtest::BLUE;
using gfxtest::GREEN;
using gfxtest::PixelNear;
using gfxtest::RED;
using gfxtest::WHITE;

constexpr Rgba8 YELLOW{255, 255, 0, 255};

class DrawShortcutsTest : public gfxtest::CanvasTest {};

// A 40x40 picture of four quadrants: red, green / blue, yellow.
Image Quadrants()
{
    Image image(40, 40, RED);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) image.SetPixel(x, y, y < 20 ? (x < 20 ? RED : GREEN) : (x < 20 ? BLUE : YELLOW));
    return image;
}

TEST_P(DrawShortcutsTest, PicturesReachingPastTheEdgeOrClipShowTheSamePart)
{
    auto quadrants = MakeTexture(Quadrants());
    struct Case {
        const char* name;
        Rect dst;
        bool flipX, flipY;
        std::optional<Rect> clip;
        // Expected colours at screen points.
        std::vector<std::pair<SDL_Point, Rgba8>> expect;
    } cases[] = {
        // Drawn at twice its size from (-30, -30): the screen's corner shows texture (15, 15).
        {"past the top-left corner", Rect(-30, -30, 80, 80), false, false, std::nullopt,
         {{{3, 3}, RED}, {{20, 3}, GREEN}, {{3, 20}, BLUE}, {{20, 20}, YELLOW}, {{60, 60}, BLACK}}},
        {"mirrored across", Rect(-30, -30, 80, 80), true, false, std::nullopt,
         {{{3, 3}, GREEN}, {{20, 3}, RED}, {{3, 20}, YELLOW}, {{20, 20}, BLUE}}},
        {"mirrored up and down", Rect(-30, -30, 80, 80), false, true, std::nullopt,
         {{{3, 3}, BLUE}, {{20, 3}, YELLOW}, {{3, 20}, RED}, {{20, 20}, GREEN}}},
        {"past the bottom-right corner", Rect(50, 50, 80, 80), false, false, std::nullopt,
         {{{60, 60}, RED}, {{97, 60}, GREEN}, {{60, 97}, BLUE}, {{97, 97}, YELLOW}, {{45, 45}, BLACK}}},
        {"inside a clip", Rect(10, 10, 80, 80), false, false, Rect(40, 40, 30, 30),
         {{{42, 42}, RED}, {{60, 42}, GREEN}, {{42, 60}, BLUE}, {{60, 60}, YELLOW}, {{35, 35}, BLACK}, {{75, 75}, BLACK}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display->Clear(Color::Black());
        if (c.clip) canvas->PushClip(*c.clip);
        canvas->DrawTexture(*quadrants, std::nullopt, c.dst.Min(), c.dst.Size(), 0.0f, {0, 0}, Color::White(), c.flipX, c.flipY);
        if (c.clip) canvas->PopClip();
        Image image = Read();
        for (auto [at, colour] : c.expect) EXPECT_TRUE(PixelNear(image, at.x, at.y, colour, 40));
    }
}

TEST_P(DrawShortcutsTest, OpaqueCopiesStillLetHolesAndFadesShowWhatIsBehind)
{
    // Green with a see-through 10x10 hole in the middle.
    Image holed(40, 40, GREEN);
    for (int y = 15; y < 25; ++y)
        for (int x = 15; x < 25; ++x) holed.SetPixel(x, y, Rgba8{0, 0, 0, 0});
    auto picture = MakeTexture(holed);
    auto solid = MakeTexture(Image(40, 40, GREEN));
    struct Case {
        const char* name;
        const eng::Texture* texture;
        std::optional<Rect> source;
        float alpha;
        Rgba8 middle, corner;
    } cases[] = {
        {"a hole", picture.get(), std::nullopt, 1.0f, RED, GREEN},
        {"the hole's row cut out of the picture", picture.get(), Rect(0, 15, 40, 10), 1.0f, RED, GREEN},
        {"an opaque part of a holed picture", picture.get(), Rect(0, 0, 40, 10), 1.0f, GREEN, GREEN},
        {"a faded solid picture", solid.get(), std::nullopt, 0.5f, Rgba8{128, 128, 0, 255}, Rgba8{128, 128, 0, 255}},
        {"a solid picture", solid.get(), std::nullopt, 1.0f, GREEN, GREEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int pass = 0; pass < 2; ++pass) { // the second draw finds the blend mode the first left
            display->Clear(Color::Black());
            canvas->FillRect(Rect(0, 0, 100, 100), Color::FromHex(0xFF0000));
            canvas->DrawTexture(*c.texture, c.source, {10, 10}, {80, 80}, 0.0f, {0, 0}, Color(1, 1, 1, c.alpha));
            Image image = Read();
            EXPECT_TRUE(PixelNear(image, 50, 50, c.middle, 40));
            EXPECT_TRUE(PixelNear(image, 15, 15, c.corner, 40));
            EXPECT_TRUE(PixelNear(image, 5, 5, RED, 8));
        }
    }
}

TEST_P(DrawShortcutsTest, NineSlicePanelsLookTheSameOncePutTogether)
{
    // Red corners, green edges, a see-through middle, drawn faded over white.
    Image picture(12, 12, Rgba8{0, 0, 0, 0});
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
            if (edgeX && edgeY) picture.SetPixel(x, y, RED);
            else if (edgeX || edgeY) picture.SetPixel(x, y, GREEN);
        }
    auto sliced = MakeTexture(picture);
    auto frame = [&] {
        display->Clear(Color::Black());
        canvas->FillRect(Rect(0, 0, 100, 100), Color::White());
        canvas->DrawSliced(*sliced, {4, 4, 4, 4}, Rect(10.4f, 12.6f, 70.3f, 50.2f), 2.0f, Color(1, 1, 1, 0.75f));
        return Read();
    };
    Image first = frame();
    for (int i = 0; i < eng::Canvas2D::SLICES_SETTLE_REQUESTS + 2; ++i) frame();
    Image settled = frame();
    int different = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (!gfxtest::Near(settled.GetPixel(x, y), first.GetPixel(x, y), 24)) ++different;
    EXPECT_EQ(different, 0);
    EXPECT_TRUE(PixelNear(settled, 12, 14, Rgba8{255, 64, 64, 255}, 24)); // a faded red corner
    EXPECT_TRUE(PixelNear(settled, 45, 37, WHITE, 8));                    // the middle shows through
}

TEST_P(DrawShortcutsTest, StillSvgPicturesGetRastersOfTheirExactHeightAndNoMoreThanAFew)
{
    testsupport::TempDir folder;
    const std::string path = (folder.path() / "panel.svg").string();
    gfxtest::WriteFile(path, gfxtest::SolidSvg(20, 20, "red"));
    // A moving picture: each height once gets the rounded-up raster.
    EXPECT_EQ(textures->Load(path, 70.0f)->Height(), 96);
    for (int i = 1; i < eng::TextureCache::SVG_SETTLE_REQUESTS - 1; ++i) textures->Load(path, 70.0f);
    // Asked for again and again at one height: a raster of that height, drawn pixel for pixel.
    auto still = textures->Load(path, 70.0f);
    EXPECT_EQ(still->Height(), 70);
    EXPECT_EQ(textures->Load(path, 70.2f), still);
    // A picture pulsing through many heights keeps only a few exact rasters.
    std::set<int> heights;
    for (int round = 0; round < 4; ++round)
        for (int h = 100; h < 120; ++h) heights.insert(textures->Load(path, float(h))->Height());
    int exact = 0;
    for (int h : heights) exact += h % eng::TextureCache::SVG_SIZE_STEP != 0;
    EXPECT_EQ(exact, eng::TextureCache::SVG_EXACT_SIZES - 1); // 70 is the first
}

INSTANTIATE_TEST_SUITE_P(Backends, DrawShortcutsTest,
                         ::testing::Values(gfxtest::Backend::Software, gfxtest::Backend::OffscreenWindow),
                         [](const auto& info) { return gfxtest::BackendName(info.param); });

} // namespace
