#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/gfx/Display.h"
#include "platform/gfx/Texture.h"
#include "platform/runtime/PictureWarmup.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

constexpr PixelSize OUTPUT{540, 960};

// One run of the game as far as its pictures go: a cache on a headless renderer and the warm-up
// reading and writing the list in the shared data folder.
struct GameRun {
    GameRun(const std::filesystem::path& list, PixelSize output = OUTPUT)
        : display(Display::CreateForTests(output.width, output.height)), cache(display->Renderer())
    {
        warmup.Begin(cache, list, output);
    }
    ~GameRun() { warmup.End(); }
    // Makes everything listed, however long it takes.
    int MakeAll()
    {
        return warmup.Step([] { return 0.0; }, 1.0);
    }

    std::unique_ptr<Display> display;
    TextureCache cache;
    PictureWarmup warmup;
};

class PictureWarmupTest : public ::testing::Test {
protected:
    std::string Svg(const char* name)
    {
        const std::string path = (dir.path() / name).string();
        std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                            << R"(<rect width="40" height="20" fill="#e04040"/></svg>)";
        return path;
    }
    std::filesystem::path List() const { return dir.path() / "pictures.cache"; }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(PictureWarmupTest, TheLastRunsPicturesAreMadeBeforeTheirFirstDraw)
{
    const std::string candy = Svg("candy.svg"), frog = Svg("frog.svg");
    {
        GameRun first(List());
        EXPECT_EQ(first.warmup.Pending(), 0u); // nothing known yet
        first.cache.Load(candy, 50.0f);
        first.cache.Load(frog, 200.0f);
    }
    GameRun second(List());
    EXPECT_EQ(second.warmup.Pending(), 2u);
    EXPECT_EQ(second.MakeAll(), 2);
    EXPECT_EQ(second.warmup.Pending(), 0u);
    // Drawn now, at the sizes of the last run, they are found, not rasterised in the frame.
    const auto before = TextureCache::Generation();
    EXPECT_NE(second.cache.Load(candy, 50.0f), nullptr);
    EXPECT_NE(second.cache.Load(frog, 200.0f), nullptr);
    EXPECT_EQ(TextureCache::Generation(), before);
}

TEST_F(PictureWarmupTest, AListIsOnlyUsedAtTheSizeItWasMadeAt)
{
    const std::string candy = Svg("candy.svg");
    {
        GameRun first(List());
        first.cache.Load(candy, 50.0f);
    }
    GameRun wider(List(), PixelSize{1080, 1920});
    EXPECT_EQ(wider.warmup.Pending(), 0u);
}

TEST_F(PictureWarmupTest, APictureThatSettlesAtItsOwnHeightIsMadeOnceAtThatHeight)
{
    const std::string candy = Svg("candy.svg");
    {
        GameRun first(List());
        // Asked at 70 until it gets its own raster; the rounded-up one it stood in for goes.
        for (int i = 0; i < TextureCache::SVG_SETTLE_REQUESTS; ++i) first.cache.Load(candy, 70.0f);
    }
    GameRun second(List());
    EXPECT_EQ(second.MakeAll(), 1);
    EXPECT_EQ(second.cache.Count(), 1u);
    const auto before = TextureCache::Generation();
    auto texture = second.cache.Load(candy, 70.0f);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Height(), 70);
    EXPECT_EQ(TextureCache::Generation(), before);
}

TEST_F(PictureWarmupTest, EachFrameMakesOnlyWhatFitsInItsTime)
{
    const std::string a = Svg("a.svg"), b = Svg("b.svg"), c = Svg("c.svg");
    {
        GameRun first(List());
        for (const std::string& path : {a, b, c}) first.cache.Load(path, 50.0f);
    }
    GameRun second(List());
    double clock = 0.0;
    auto slowClock = [&clock] { return (clock += 1.0) - 1.0; }; // each look costs a second
    EXPECT_EQ(second.warmup.Step(slowClock, 0.5), 1);
    EXPECT_EQ(second.warmup.Pending(), 2u);
    EXPECT_EQ(second.warmup.Step(slowClock, clock - 1.0), 0); // a frame with no time left
    EXPECT_EQ(second.warmup.Step(slowClock, clock + 10.0), 2);
}

TEST_F(PictureWarmupTest, APictureNoLongerShippedIsLeftOutQuietly)
{
    const std::string kept = Svg("kept.svg"), gone = Svg("gone.svg");
    {
        GameRun first(List());
        first.cache.Load(gone, 50.0f);
        first.cache.Load(kept, 50.0f);
    }
    std::filesystem::remove(gone);
    {
        GameRun second(List());
        EXPECT_EQ(second.MakeAll(), 1);
    }
    GameRun third(List());
    EXPECT_EQ(third.warmup.Pending(), 1u); // the list written after the second run drops it
}
