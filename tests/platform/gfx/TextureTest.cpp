/*
 * Loads pictures through a texture cache and draws them on a canvas, once for each backend the
 * suite is instantiated on. Tests write PNG or SVG files to a temporary folder, load them, then
 * compare either the returned handles, which shows whether an entry was reused, or pixels read
 * back after a draw. The handles a test still holds decide what unloading may drop. A plain test
 * at the end checks the height rounding without a canvas.
 */
#include "platform/gfx/Texture.h"

#include "GfxTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using eng::Color;
using eng::Image;
using eng::Rect;
using eng::TextureCache;
using eng::Vec2;
using gfxtest::BLACK;
using gfxtest::PixelNear;

class TextureTest : public gfxtest::CanvasTest {
protected:
    std::string Path(const char* name) const { return (dir.path() / name).string(); }
    // Returns the full path, so a call can be nested directly inside Load or NaturalSize.
    std::string WriteSvg(const char* name, const std::string& svg)
    {
        std::string path = Path(name);
        gfxtest::WriteFile(path, svg);
        return path;
    }

    testsupport::TempDir dir;
};

TEST_P(TextureTest, PngFromDiskIsDrawnTintedWhereAsked)
{
    std::string path = Path("leaf.png");
    ASSERT_TRUE(Image(6, 6, {255, 255, 255, 255}).SavePNG(path));
    auto texture = textures->Load(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->NaturalSize(), Vec2(6, 6));
    EXPECT_EQ(textures->Load(path), texture); // loaded once

    // The position is the centre, because the pivot is (0.5, 0.5): a 20 by 10 quad at (30, 70)
    // covers x 20 to 40 and y 65 to 75. So (21, 66) is just inside a corner, while x 17 and y 77
    // lie outside. White pixels times the green tint come out green.
    canvas->DrawTexture(*texture, std::nullopt, {30, 70}, {20, 10}, 0.0f, {0.5f, 0.5f}, Color(0, 1, 0, 1));
    Image image = Read();
    EXPECT_TRUE(PixelNear(image, 30, 70, gfxtest::GREEN));
    EXPECT_TRUE(PixelNear(image, 21, 66, gfxtest::GREEN));
    EXPECT_TRUE(PixelNear(image, 17, 70, BLACK));
    EXPECT_TRUE(PixelNear(image, 30, 77, BLACK));
}

TEST_P(TextureTest, SvgIsRasterisedPerHeightBucketAndDrawnWhereAsked)
{
    std::string path = WriteSvg("candy.svg", gfxtest::SolidSvg(40, 20, "#ff0000"));
    EXPECT_EQ(textures->NaturalSize(path), Vec2(40, 20));

    // 50 rounds up to a raster 64 high, and the 40:20 shape makes it 128 wide. The natural size
    // stays in the file's own units.
    auto small = textures->Load(path, 50.0f);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->Height(), 64);
    EXPECT_EQ(small->Width(), 128);
    EXPECT_EQ(small->NaturalSize(), Vec2(40, 20));
    EXPECT_EQ(textures->Load(path, 60.0f), small);   // same bucket: no new raster
    auto large = textures->Load(path, 65.0f);        // next bucket
    ASSERT_NE(large, nullptr);
    EXPECT_NE(large, small);
    EXPECT_EQ(large->Height(), 96);
    EXPECT_EQ(textures->Load(path)->Height(), 20);   // no height: natural size
    // A long, thin picture is limited by its width so the renderer can still hold it.
    auto wide = textures->Load(WriteSvg("branch.svg", gfxtest::SolidSvg(400, 10, "green")), 200.0f);
    ASSERT_NE(wide, nullptr);
    EXPECT_LE(wide->Width(), TextureCache::SVG_MAX_SIZE);
    // 200 would round up to 224, which at 40:1 is 8960 wide. The width limit wins and the height
    // shrinks with it, so it is no longer a multiple of 32.
    EXPECT_EQ(wide->Height(), 102);

    // A source rectangle in natural units picks the same part of any raster.
    canvas->DrawTexture(*large, Rect(0, 0, 20, 20), {50, 50}, {40, 40}, 0.0f, {0.5f, 0.5f}, Color(1, 1, 0, 1));
    // The quad covers 30 to 70 on both axes. Its source is the left half of the 40 wide picture,
    // whatever the raster's pixel size.
    Image image = Read();
    EXPECT_TRUE(PixelNear(image, 50, 50, gfxtest::RED));
    EXPECT_TRUE(PixelNear(image, 32, 68, gfxtest::RED));
    EXPECT_TRUE(PixelNear(image, 27, 50, BLACK));
    EXPECT_TRUE(PixelNear(image, 50, 73, BLACK));
}

TEST_P(TextureTest, SvgNaturalSizeComesFromTheRootAttributes)
{
    // The cases cover single quotes, a px unit, spaces around the equals sign, stroke-width
    // standing before width, an svg tag inside a comment, and a viewBox used when width and height
    // are absent.
    const std::pair<const char*, Vec2> cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="5" height="5"/></svg>)", {40, 20}},
        {R"(<svg width='12.5px' height = '30px' xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)", {12.5f, 30}},
        {R"(<svg stroke-width="3" width="12" height="6" xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)", {12, 6}},
        {R"(<!-- <svg width="1" height="1"> --><svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 15"><rect width="30" height="15"/></svg>)", {30, 15}},
    };
    int i = 0;
    for (const auto& [svg, expected] : cases) {
        SCOPED_TRACE(svg);
        // A new file name per case keeps a size remembered for an earlier path from answering for
        // this one.
        std::string name = "shape" + std::to_string(i++) + ".svg";
        EXPECT_EQ(textures->NaturalSize(WriteSvg(name.c_str(), svg)), expected);
    }
}

TEST_P(TextureTest, MissingOrBrokenFilesGiveNullAndArePickedUpOnceWritten)
{
    std::string png = Path("thumbs_1.png");
    std::string svg = Path("missing.svg");
    EXPECT_EQ(textures->Load(png), nullptr);
    EXPECT_EQ(textures->Load(png), nullptr);
    EXPECT_EQ(textures->Load(svg, 64.0f), nullptr);
    EXPECT_EQ(textures->NaturalSize(svg), Vec2());
    EXPECT_EQ(textures->Load(WriteSvg("broken.svg", "<svg")), nullptr);
    gfxtest::WriteFile(Path("broken.png"), "PNG? no");
    EXPECT_EQ(textures->Load(Path("broken.png")), nullptr);
    EXPECT_EQ(textures->Count(), 0u);

    // The same path failed twice above, so a failed load must not be remembered as final.
    ASSERT_TRUE(Image(2, 2, {1, 2, 3, 255}).SavePNG(png));
    EXPECT_NE(textures->Load(png), nullptr);
}

TEST_P(TextureTest, UnloadUnusedKeepsTexturesStillHeld)
{
    std::string a = Path("a.png");
    std::string b = Path("b.png");
    std::string c = WriteSvg("c.svg", gfxtest::SolidSvg(10, 10, "blue"));
    ASSERT_TRUE(Image(2, 2, {255, 0, 0, 255}).SavePNG(a));
    ASSERT_TRUE(Image(2, 2, {0, 255, 0, 255}).SavePNG(b));

    auto held = textures->Load(a);
    auto heldSvg = textures->Load(c, 100.0f);
    // These two results are dropped at once, so only the cache refers to them. SVG entries count
    // per raster height: 100 gives 128 and 300 gives 320, which with the two PNGs makes four.
    textures->Load(b);
    textures->Load(c, 300.0f);
    EXPECT_EQ(textures->Count(), 4u);

    EXPECT_EQ(textures->UnloadUnused(), 2u);
    EXPECT_EQ(textures->Count(), 2u);
    EXPECT_EQ(textures->Load(a), held);
    EXPECT_EQ(textures->Load(c, 100.0f), heldSvg);

    // Unlike UnloadUnused, this empties the cache even of entries that are still held.
    textures->Clear();
    EXPECT_EQ(textures->Count(), 0u);
    // Still usable by whoever holds it.
    canvas->DrawTexture(*held, Rect(0, 0, 10, 10));
    EXPECT_TRUE(PixelNear(Read(), 5, 5, gfxtest::RED));
}

TEST(TextureCacheBuckets, RasterHeightRoundsUpToTheStep)
{
    // Zero and negative heights give 0 instead of the first step. An exact multiple stays put
    // (32), anything above it moves on (32.5 to 64), and 5000 is cut to the maximum.
    const std::pair<float, int> cases[] = {{0.0f, 0}, {-5.0f, 0}, {1.0f, 32}, {32.0f, 32}, {32.5f, 64}, {100.0f, 128},
                                           {5000.0f, TextureCache::SVG_MAX_SIZE}};
    for (auto [height, bucket] : cases) EXPECT_EQ(TextureCache::SvgRasterHeight(height), bucket) << height;
}

// TEST_P bodies run only for the parameters a suite is instantiated with, so the tests above
// depend on this line.
GFX_ON_EVERY_BACKEND(TextureTest);

} // namespace
