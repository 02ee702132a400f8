/*
 * Exercises the RGBA image and its PNG code without opening a display, so no graphics backend is
 * involved. The round trip builds a varied picture and compares it whole, once after a pass
 * through memory and once after a pass through a file. Tests that touch the disk use a temporary
 * folder of their own, so a failed save can be checked by the folder still being empty.
 */
#include "platform/gfx/Image.h"

#include "GfxTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using eng::Image;
using eng::Rgba8;

// A picture whose every pixel differs, with alpha from fully clear to opaque.
Image Gradient(int w, int h)
{
    Image image(w, h);
    // Alpha numbers the pixels column by column and scales that to 0..255: at 13x7 the first gets
    // 0 and the last 90 * 255 / 90 = 255. A 1x1 picture would divide by zero.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y, Rgba8{uint8_t(x * 17), uint8_t(y * 29), uint8_t((x + y) * 7), uint8_t((x * h + y) * 255 / (w * h - 1))});
    return image;
}

TEST(Image, PixelAccessIgnoresOutOfRange)
{
    Image image(3, 2, Rgba8{1, 2, 3, 4});
    image.SetPixel(2, 1, Rgba8{9, 8, 7, 6});
    image.SetPixel(3, 0, Rgba8{255, 255, 255, 255});
    image.SetPixel(-1, 0, Rgba8{255, 255, 255, 255});
    EXPECT_EQ(image.GetPixel(2, 1), (Rgba8{9, 8, 7, 6}));
    EXPECT_EQ(image.GetPixel(0, 0), (Rgba8{1, 2, 3, 4}));
    EXPECT_EQ(image.GetPixel(0, 2), Rgba8{});
    EXPECT_EQ(image.Pixels().size(), 3u * 2u * 4u);
    // One zero side is enough to make an image empty.
    EXPECT_TRUE(Image(0, 5).Empty());
}

TEST(Image, PngRoundTripKeepsEveryChannelIncludingAlpha)
{
    Image original = Gradient(13, 7); // odd width: no row padding may sneak in

    auto decoded = Image::DecodePNG(original.EncodePNG());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, original);

    testsupport::TempDir dir;
    std::string path = (dir.path() / "thumbs_3.png").string();
    ASSERT_TRUE(original.SavePNG(path));
    auto loaded = Image::LoadPNG(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, original);
}

TEST(Image, SavingOverAnExistingFileReplacesIt)
{
    testsupport::TempDir dir;
    std::string path = (dir.path() / "pic.png").string();
    ASSERT_TRUE(Image(2, 2, Rgba8{255, 0, 0, 255}).SavePNG(path));
    // Size and alpha both differ from the first picture, so leftovers of it would show.
    ASSERT_TRUE(Image(4, 1, Rgba8{0, 0, 255, 128}).SavePNG(path));
    auto loaded = Image::LoadPNG(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Width(), 4);
    EXPECT_EQ(loaded->GetPixel(3, 0), (Rgba8{0, 0, 255, 128}));
}

TEST(Image, BadInputGivesNothingInsteadOfCrashing)
{
    testsupport::TempDir dir;
    std::string notPng = (dir.path() / "fake.png").string();
    gfxtest::WriteFile(notPng, "this is not a picture");
    std::vector<uint8_t> valid = Image(4, 4, Rgba8{1, 2, 3, 4}).EncodePNG();
    // Half of a real PNG still begins correctly, so the decoder has to notice the missing end.
    std::vector<uint8_t> truncated(valid.begin(), valid.begin() + long(valid.size() / 2));

    EXPECT_FALSE(Image::LoadPNG((dir.path() / "missing.png").string()).has_value());
    EXPECT_FALSE(Image::LoadPNG(notPng).has_value());
    EXPECT_FALSE(Image::DecodePNG({}).has_value());
    EXPECT_FALSE(Image::DecodePNG(truncated).has_value());
    EXPECT_TRUE(Image().EncodePNG().empty());
}

TEST(Image, FailedSaveReportsFalseAndLeavesNoFile)
{
    testsupport::TempDir dir;
    std::string intoMissingFolder = (dir.path() / "no-such-folder" / "a.png").string();
    EXPECT_FALSE(Image(2, 2).SavePNG(intoMissingFolder));
    EXPECT_FALSE(Image().SavePNG((dir.path() / "empty.png").string()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
