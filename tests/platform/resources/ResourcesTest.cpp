/*
 * Checks how resource names become files under the content root, and how text, JSON and folder
 * listings are read from there. Each test writes its files into the fixture's temporary root and
 * asks for them by a path without an extension. Names that are merely missing give an empty result
 * and no logged error, while names that could leave the root are refused and logged. Parsed JSON
 * stays in a cache across calls, so a changed file shows only after the cache is cleared.
 */
#include <filesystem>
#include <fstream>

#include "ContentFixture.h"

using eng::Log;
using eng::Resources;

namespace {

using ResourcesTest = ContentTest;

TEST_F(ResourcesTest, ResolvesNamesWithSpacesTryingExtensionsInOrder)
{
    Write("States/Shop Coin.json", "{}");
    Write("Levels/Main/count", "12");
    Write("Levels/Main/count.txt", "99");
    Write("Levels/Main/level_1.txt", "Pipe|0 0 0 1 1|");
    // Star exists in both formats and Moon in one: the first shows that svg is preferred, the
    // second that png is still found.
    Write("Sprites/Star.png", "png");
    Write("Sprites/Star.svg", "<svg/>");
    Write("Sprites/Moon.png", "png");

    auto shop = Resources::Resolve("States/Shop Coin", Resources::kTemplateExtensions);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->filename(), "Shop Coin.json");
    EXPECT_EQ(Resources::LoadText("Levels/Main/count"), "12"); // the bare name comes first
    EXPECT_EQ(Resources::LoadText("Levels/Main/level_1"), "Pipe|0 0 0 1 1|");
    EXPECT_EQ(Resources::Resolve("Sprites/Star", Resources::kPictureExtensions)->extension(), ".svg");
    EXPECT_EQ(Resources::Resolve("Sprites/Moon", Resources::kPictureExtensions)->extension(), ".png");
    EXPECT_FALSE(Resources::Exists("Sprites/Sun", Resources::kPictureExtensions));
    EXPECT_FALSE(Resources::LoadText("Levels/Main/level_2"));
    EXPECT_EQ(m_Log.Count(Log::Level::Error), 0u) << "a missing resource is the caller's to report";
}

TEST_F(ResourcesTest, DirectoryIsNotAResource)
{
    // Writing the level also creates the folder Levels/Main, which the bare name then matches.
    Write("Levels/Main/level_1.txt", "x");
    EXPECT_FALSE(Resources::LoadText("Levels/Main"));
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheRootAndLogsThem)
{
    // A file beside the root that escaping paths would reach.
    Write("inside.txt", "in");
    // Named after the root, so a root called abc gets abc-outside.txt beside it, and
    // "../abc-outside" would find it through the .txt extension.
    std::filesystem::path outside = root().parent_path() / (root().filename().string() + "-outside.txt");
    std::ofstream(outside) << "secret";
    std::filesystem::create_directories(root() / "Levels");
    // Nothing in the text of "Levels/link" looks wrong, so this and the folder link below are
    // caught only by where the path really leads.
    std::filesystem::create_symlink(outside, root() / "Levels" / "link.txt");
    std::filesystem::create_directory_symlink(root().parent_path(), root() / "Up");

    const std::string escapeToSibling = "../" + root().filename().string() + "-outside";
    struct Case {
        std::string path;
        const char* why;
    };
    const Case cases[] = {
        {escapeToSibling, "\"..\""},
        {"Levels/../../" + root().filename().string() + "-outside", "\"..\""},
        {outside.string(), "absolute"},
        {"Levels\\..\\inside", "\\"},
        {"", "empty"},
        {"Levels//link", "empty segment"},
        {"./inside", "\".\""},
        {"Levels/link", "outside the resource root"},                              // symlinked file
        {"Up/" + root().filename().string() + "-outside", "outside the resource root"}, // symlinked folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh capture for each case, so a message from an earlier refusal cannot satisfy these
        // checks.
        eng::LogCapture log;
        EXPECT_FALSE(Resources::LoadText(c.path));
        EXPECT_TRUE(log.Contains(Log::Level::Error, "\"" + c.path + "\""));
        EXPECT_TRUE(log.Contains(Log::Level::Error, c.why));
    }
    // The plain name loads, so "./inside" above was refused for its form and not because the file
    // was missing.
    EXPECT_EQ(Resources::LoadText("inside"), "in");
    // It lies outside the temporary folder, so it has to be removed by hand.
    std::filesystem::remove(outside);
}

TEST_F(ResourcesTest, JsonIsParsedOnceUntilTheCacheIsCleared)
{
    Write("Data/Prize.json", "{\"coins\": 5 /* designers may comment */}");
    auto first = Resources::LoadJson("Data/Prize");
    ASSERT_TRUE(first) << first.error;
    EXPECT_EQ((*first.json)["coins"], 5);
    EXPECT_EQ(first.file, "Data/Prize.json");

    Write("Data/Prize.json", "{\"coins\": 7}");
    // The file now says 7, but the document holding 5 is still the one returned.
    EXPECT_EQ(Resources::LoadJson("Data/Prize").json, first.json) << "the cached document is shared";
    Resources::ClearCache();
    EXPECT_EQ((*Resources::LoadJson("Data/Prize").json)["coins"], 7);
}

TEST_F(ResourcesTest, MalformedOrMissingJsonSaysWhy)
{
    Write("Data/Broken.json", "{\"coins\": }");
    auto broken = Resources::LoadJson("Data/Broken");
    EXPECT_FALSE(broken);
    EXPECT_NE(broken.error.find("Data/Broken.json: malformed JSON"), std::string::npos) << broken.error;
    auto missing = Resources::LoadJson("Data/Missing");
    EXPECT_FALSE(missing);
    // An empty error tells a missing file from a malformed one, whose error names the file and the
    // reason.
    EXPECT_TRUE(missing.error.empty());
}

TEST_F(ResourcesTest, ListsResourcePathsOfAFolder)
{
    Write("Items/Pipe.json", "{}");
    Write("Items/Glass.json", "{}");
    Write("Items/Notes.md", "not a template");
    Write("Items/Hot/HotBall.json", "{}");
    using V = std::vector<std::string>;
    // Paths come back sorted and without extensions, whatever order the files were written in;
    // Notes.md has no template extension and is left out.
    EXPECT_EQ(Resources::List("Items", Resources::kTemplateExtensions, false), (V{"Items/Glass", "Items/Pipe"}));
    // Sorting goes by the whole path, so Items/Hot/HotBall falls between Glass and Pipe.
    EXPECT_EQ(Resources::List("Items", Resources::kTemplateExtensions, true), (V{"Items/Glass", "Items/Hot/HotBall", "Items/Pipe"}));
    EXPECT_TRUE(Resources::List("Nothing", Resources::kTemplateExtensions, true).empty());
}

TEST_F(ResourcesTest, EnvironmentRootWinsOverTheBuiltInDefault)
{
    const char* saved = std::getenv("INKFROG_ASSETS");
    // Copied at once, as the calls below may invalidate the pointer from getenv.
    std::string savedValue = saved ? saved : "";
    setenv("INKFROG_ASSETS", "/from/env", 1);
    Resources::UseDefaultRoot("/built/in");
    EXPECT_EQ(Resources::Root(), "/from/env");
    unsetenv("INKFROG_ASSETS");
    Resources::UseDefaultRoot("/built/in");
    EXPECT_EQ(Resources::Root(), "/built/in");
    if (saved) setenv("INKFROG_ASSETS", savedValue.c_str(), 1);
}

} // namespace
