/*
 * Checks where DataFolder puts the game's data and that the folder gets created. Resolve is tested
 * as a pure choice between an option, environment variables and the home folder, while Set and Get
 * are tested on real temporary folders. The environment and the chosen folder belong to the whole
 * process, so the fixture restores the first and resets the second after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/log/LogCapture.h"
#include "platform/storage/DataFolder.h"
#include "support/TempDir.h"

using eng::DataFolder;

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class EnvGuard {
public:
    // Keeps the name pointers as they are, so they must outlive the guard, as literals do. The
    // values are copied, because a later setenv may invalidate what getenv returned.
    explicit EnvGuard(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            m_Saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    ~EnvGuard()
    {
        // A variable that was unset is removed again rather than left empty.
        for (auto& [name, value] : m_Saved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    // Only the names given to a guard's constructor are restored, so a variable changed here must
    // be listed there too.
    static void Put(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_Saved;
};

class DataFolderTest : public ::testing::Test {
protected:
    void TearDown() override { DataFolder::Reset(); }
    // Reads the old values when the fixture is built and puts them back when it is destroyed,
    // which is after TearDown.
    EnvGuard m_Env{"HOME", "XDG_DATA_HOME", "INKFROG_DATA_DIR"};
};

TEST_F(DataFolderTest, ResolvesByPriority)
{
    struct Case {
        const char* name;
        std::optional<std::string> override, dataDir, xdg;
        std::string expected;
    };
    // The option and INKFROG_DATA_DIR name the folder itself, while the XDG and home paths get
    // inkfrog appended: /env/dir stays as it is, /xdg becomes /xdg/inkfrog.
    const Case cases[] = {
        {"option wins", "/opt/cli", "/env/dir", "/xdg", "/opt/cli"},
        {"empty option is unset", "", "/env/dir", "/xdg", "/env/dir"},
        {"environment variable", std::nullopt, "/env/dir", "/xdg", "/env/dir"},
        {"empty environment variable is unset", std::nullopt, "", "/xdg", "/xdg/inkfrog"},
        {"XDG data home", std::nullopt, std::nullopt, "/xdg", "/xdg/inkfrog"},
        {"relative XDG data home is ignored", std::nullopt, std::nullopt, "rel/xdg", "/home/frog/.local/share/inkfrog"},
        {"home folder", std::nullopt, std::nullopt, std::nullopt, "/home/frog/.local/share/inkfrog"},
    };
    EnvGuard::Put("HOME", "/home/frog");
    for (const Case& c : cases) {
        EnvGuard::Put("INKFROG_DATA_DIR", c.dataDir);
        EnvGuard::Put("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolder::Resolve(c.override), std::filesystem::path(c.expected)) << c.name;
    }
}

TEST_F(DataFolderTest, GetWithoutSetResolvesFromTheEnvironmentAndCreatesTheFolder)
{
    testsupport::TempDir dir;
    auto expected = dir.path() / "nested" / "data";
    EnvGuard::Put("INKFROG_DATA_DIR", expected.string());
    EXPECT_EQ(DataFolder::Get(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

TEST_F(DataFolderTest, SetCreatesTheFolderAndGetReturnsIt)
{
    testsupport::TempDir dir;
    // Points somewhere else on purpose: after Set the environment must not be consulted, so
    // from-env must never appear on disk.
    EnvGuard::Put("INKFROG_DATA_DIR", (dir.path() / "from-env").string());
    auto chosen = dir.path() / "chosen";
    EXPECT_TRUE(DataFolder::Set(chosen));
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    EXPECT_EQ(DataFolder::Get(), chosen);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "from-env"));
}

TEST_F(DataFolderTest, SetReportsAFolderThatCannotBeCreated)
{
    testsupport::TempDir dir;
    std::ofstream(dir.path() / "plain-file") << "x";
    eng::LogCapture capture;
    // No folder can be made below a regular file, whatever rights the test runs with.
    auto impossible = dir.path() / "plain-file" / "data";
    EXPECT_FALSE(DataFolder::Set(impossible));
    EXPECT_EQ(capture.Count(eng::Log::Level::Error), 1u);
    // Kept anyway: writes then fail visibly instead of landing somewhere unexpected.
    EXPECT_EQ(DataFolder::Get(), impossible);
}

} // namespace
