#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/resources/DataPaths.h"
#include "support/TempDir.h"

using eng::DataPaths;
namespace fs = std::filesystem;

namespace {

// Machines laid out in a temporary folder: source trees, build trees and installs, each with a
// made-up executable (the lookup only looks at where it is, never runs it).
class DataPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test programs run with INKFROG_ASSETS set; each case sets what it needs.
        if (const char* env = std::getenv("INKFROG_ASSETS")) m_SavedEnv = env;
        // Done only after the value has been copied into a string, because unsetenv may invalidate
        // the pointer getenv returned.
        unsetenv("INKFROG_ASSETS");
    }
    void TearDown() override
    {
        // An empty optional means the variable was not set at all, so it is removed again rather
        // than set to an empty string.
        if (m_SavedEnv) setenv("INKFROG_ASSETS", m_SavedEnv->c_str(), 1);
        else unsetenv("INKFROG_ASSETS");
    }

    // Takes a relative path only: joining an absolute one would drop the temporary root.
    fs::path At(const std::string& relative) const { return m_Root.path() / relative; }
    void Write(const std::string& relative, const std::string& text = "") const
    {
        // An ofstream creates the file but not its folders.
        fs::create_directories(At(relative).parent_path());
        std::ofstream(At(relative)) << text;
    }
    // A content root with levels and templates.
    fs::path GameData(const std::string& relative) const
    {
        // Both kinds of content are needed: a folder holding only this count file is refused in
        // the levels-only case below.
        Write(relative + "/Levels/Main/count", "1");
        Write(relative + "/Items/Pipe.json", "{}");
        return At(relative);
    }
    // <prefix>/bin/inkfrog with its data in <prefix>/share/inkfrog.
    fs::path Install(const std::string& prefix) const
    {
        // The database is added separately because GameData writes none, which lets other tests
        // have a content root without its own copy.
        GameData(prefix + "/share/inkfrog");
        Write(prefix + "/share/inkfrog/Data/database.db", "db");
        Write(prefix + "/bin/inkfrog");
        return At(prefix + "/bin/inkfrog");
    }
    // build/src/app/inkfrog with the build's file naming the source tree.
    fs::path BuildTree(const std::string& assets, const std::string& database) const
    {
        Write("build/src/app/inkfrog");
        // The assets path is written absolute, while the database path goes in as given and counts
        // from the program's folder: from build/src/app, "../../assets/Data/database.db" means
        // build/assets/Data/database.db.
        Write(std::string("build/src/app/") + DataPaths::BUILD_TREE_FILE,
              "# comment\nassets=" + At(assets).string() + "\ndatabase=" + database + "\n");
        return At("build/src/app/inkfrog");
    }

    testsupport::TempDir m_Root;
    std::optional<std::string> m_SavedEnv;
};

TEST_F(DataPathsTest, FindsTheDataInOrderAskedForBuildTreeInstalled)
{
    fs::path source = GameData("src/assets");
    fs::path other = GameData("other");
    fs::path installed = Install("usr");
    fs::path built = BuildTree("src/assets", "../../assets/Data/database.db");
    // The prefix is the folder above the program's own: build/src/app/inkfrog gives build/src, so
    // this is where its installed data would be. Filling it makes both places valid, and only the
    // order decides.
    GameData("build/src/share/inkfrog"); // an install around the build tree comes after it
    fs::path moved = Install("opt/games/moved");

    struct Case {
        const char* name;
        // Here nullopt means not asked for. In the first case the variable names a folder that
        // does not exist, so the case passes only if the option wins outright.
        std::optional<fs::path> requested;
        std::optional<fs::path> env;
        fs::path executable;
        fs::path expected;
    } cases[] = {
        {"--assets wins over everything", other, At("nowhere"), built, other},
        {"INKFROG_ASSETS when --assets is not given", std::nullopt, other, installed, other},
        {"the build tree's assets beside a built program", std::nullopt, std::nullopt, built, source},
        {"the installed data of the program's prefix", std::nullopt, std::nullopt, installed, At("usr/share/inkfrog")},
        {"an install moved to another prefix", std::nullopt, std::nullopt, moved, At("opt/games/moved/share/inkfrog")},
    };
    for (const Case& c : cases) {
        // Set or cleared on each turn, otherwise the value of the case before would still be in
        // force.
        if (c.env) setenv("INKFROG_ASSETS", c.env->c_str(), 1);
        else unsetenv("INKFROG_ASSETS");
        auto found = DataPaths::FindGameData(c.requested, c.executable);
        EXPECT_TRUE(found) << c.name << ": " << found.error;
        EXPECT_EQ(found.assets, c.expected) << c.name;
    }
}

TEST_F(DataPathsTest, AFolderAskedForThatIsNotGameDataIsAnErrorWithoutFallingBack)
{
    // The build tree below has valid assets, so a lookup that fell back would succeed and fail the
    // test.
    Install("usr");
    GameData("src/assets");
    fs::path built = BuildTree("src/assets", "");
    Write("empty/readme.txt");
    Write("levels-only/Levels/Main/count", "1");
    struct Case {
        const char* requested;
        bool fromEnv;
        const char* expected;
    } cases[] = {
        {"empty", false, "--assets names"},
        {"levels-only", false, "not a game data folder"},
        {"missing", false, "which is not a folder"},
        {"empty", true, "INKFROG_ASSETS names"},
    };
    for (const Case& c : cases) {
        std::optional<fs::path> requested;
        if (c.fromEnv) setenv("INKFROG_ASSETS", At(c.requested).c_str(), 1);
        else requested = At(c.requested);
        auto found = DataPaths::FindGameData(requested, built);
        EXPECT_FALSE(found) << c.requested << " gave " << found.assets;
        // The message has to say who asked, the option or the variable, and the next check wants
        // the full path that was asked for.
        EXPECT_NE(found.error.find(c.expected), std::string::npos) << found.error;
        EXPECT_NE(found.error.find(At(c.requested).string()), std::string::npos) << found.error;
        unsetenv("INKFROG_ASSETS");
    }
}

TEST_F(DataPathsTest, NoDataAnywhereNamesEveryPlaceLookedIn)
{
    // A build tree whose source assets were removed, and no install beside it.
    fs::path built = BuildTree("gone/assets", "");
    auto found = DataPaths::FindGameData(std::nullopt, built);
    ASSERT_FALSE(found);
    // An ASSERT, since the lines below index the list and would read past a shorter one.
    ASSERT_EQ(found.tried.size(), 2u);
    EXPECT_EQ(found.tried[0], At("gone/assets"));
    EXPECT_EQ(found.tried[1], At("build/src/share/inkfrog"));
    for (const fs::path& place : found.tried) EXPECT_NE(found.error.find(place.string()), std::string::npos) << found.error;
    EXPECT_NE(found.error.find("--assets"), std::string::npos);

    // With the build tree's assets gone, an install around the program is still found.
    GameData("build/src/share/inkfrog");
    EXPECT_EQ(DataPaths::FindGameData(std::nullopt, built).assets, At("build/src/share/inkfrog"));
}

TEST_F(DataPathsTest, PackagedDatabaseIsLookedForInTheSameOrder)
{
    fs::path installed = Install("usr");
    fs::path source = GameData("src/assets");
    Write("build/assets/Data/database.db", "built");
    fs::path built = BuildTree("src/assets", "../../assets/Data/database.db");
    // Three copies exist by now, in the content root, the build and the install; each check below
    // removes one source from reach by changing the arguments.
    Write("own/Data/database.db", "own");

    // The content root's own copy first, then the build's, then the installed one.
    EXPECT_EQ(DataPaths::FindPackagedDatabase(At("own"), built), At("own/Data/database.db"));
    // The source assets have no database of their own, so the build's is used. Paths compare by
    // their text, so the "../.." from the build's file must already be folded away in the result.
    EXPECT_EQ(DataPaths::FindPackagedDatabase(source, built), At("build/assets/Data/database.db"));
    EXPECT_EQ(DataPaths::FindPackagedDatabase(source, installed), At("usr/share/inkfrog/Data/database.db"));
    // Neither the content root nor the surroundings of this program hold a database, and the
    // result is then empty.
    EXPECT_FALSE(DataPaths::FindPackagedDatabase(source, At("elsewhere/bin/inkfrog")));
}

TEST_F(DataPathsTest, IconComesFromTheBuildTreeOrTheInstall)
{
    fs::path installed = Install("usr");
    std::string icon = std::string("usr/share/icons/hicolor/scalable/apps/") + DataPaths::AppId() + ".svg";
    // Asked before the icon is written: an install without one gives no icon.
    EXPECT_FALSE(DataPaths::FindIcon(installed));
    Write(icon, "<svg/>");
    EXPECT_EQ(DataPaths::FindIcon(installed), At(icon));

    fs::path built = BuildTree("src/assets", "");
    Write("src/packaging/icon.svg", "<svg/>");
    // Appending keeps the lines BuildTree wrote. The path again counts from build/src/app, so
    // three steps up reach the temporary root and then src/packaging/icon.svg.
    std::ofstream(built.parent_path() / DataPaths::BUILD_TREE_FILE, std::ios::app) << "icon=../../../src/packaging/icon.svg\n";
    EXPECT_EQ(DataPaths::FindIcon(built), At("src/packaging/icon.svg"));
}

} // namespace
