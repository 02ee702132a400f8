/*
 * Logs events through the static CloudServices calls and reads back what Analytics wrote, a file
 * with one JSON object per line. The fixture aims Analytics at the test's data folder, a clock the
 * test moves by hand and a fixed user id, and resets that shared state before and after each test.
 * From there the tests look at the typed parameters, the change of session after idle time, the
 * rotation by size, the collection switch and the behaviour when writing fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/LogCapture.h"
#include "services/Analytics.h"
#include "services/CloudServices.h"
#include "services/ServicesFixture.h"

namespace {

class AnalyticsTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Analytics::ResetForTests();
        Analytics::SetFolder(Data());
        // The lambda reads `now` at each call, so a test moves time by changing the member. It
        // holds the fixture's address, which is why TearDown resets Analytics while the fixture is
        // still alive.
        Analytics::SetClock([this] { return now; });
        Analytics::SetCollectionEnabled(true);
        Analytics::SetUserId("user-1");
    }
    void TearDown() override
    {
        Analytics::ResetForTests();
        ServicesTest::TearDown();
    }

    // Reads the live file only, not the rotated one. A missing file gives an empty list, and a
    // torn line makes parse throw, which fails the test.
    std::vector<nlohmann::json> Lines() const
    {
        std::vector<nlohmann::json> lines;
        std::ifstream in(Data() / Analytics::FILE_NAME);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::time_t now = 1'800'000'000;
};

// Each overload keeps its parameter's type, so a reader can tell 5 (int32) from 5 (int64).
TEST_F(AnalyticsTest, EveryOverloadWritesOneLineWithTypedParameters)
{
    CloudServices::LogEvent("plain");
    // 5'000'000'000 does not fit in 32 bits, so a narrowing on the way to the file would change
    // the value.
    CloudServices::LogEvent("long", "coins", std::int64_t{5'000'000'000});
    CloudServices::LogEvent("int", "level", std::int32_t{7});
    CloudServices::LogEvent("text", "skin", "frog_gold");
    CloudServices::LogEvent("real", "ratio", 0.25);
    CloudServices::AnalyticSceneOpen("Game");
    CloudServices::AnalyticsLevelUp(4, "frog");

    auto lines = Lines();
    // This has to stop the test: the loop below runs to lines.size() and would index past
    // `expected` if there were more lines.
    ASSERT_EQ(lines.size(), 7u);
    // nlohmann::json makes an object of a brace list whose items are all pairs starting with a
    // string. The outermost braces of `params` therefore form an array with one object per
    // parameter.
    const struct {
        const char* event;
        nlohmann::json params;
    } expected[] = {
        {"plain", nlohmann::json::array()},
        {"long", {{{"name", "coins"}, {"type", "int64"}, {"value", 5'000'000'000}}}},
        {"int", {{{"name", "level"}, {"type", "int32"}, {"value", 7}}}},
        {"text", {{{"name", "skin"}, {"type", "string"}, {"value", "frog_gold"}}}},
        {"real", {{{"name", "ratio"}, {"type", "double"}, {"value", 0.25}}}},
        {"OpenScene", {{{"name", "scene_name"}, {"type", "string"}, {"value", "Game"}}}},
        {"level_up",
         {{{"name", "level"}, {"type", "int64"}, {"value", 4}}, {{"name", "character"}, {"type", "string"}, {"value", "frog"}}}},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(expected[i].event);
        EXPECT_EQ(lines[i]["event"], expected[i].event);
        EXPECT_EQ(lines[i]["params"], expected[i].params);
        EXPECT_EQ(lines[i]["time"], now);
        EXPECT_EQ(lines[i]["user"], "user-1");
        EXPECT_EQ(lines[i]["session"], lines[0]["session"]);
    }
    EXPECT_EQ(lines[0]["session"].get<std::string>().size(), 32u);
}

// A session ends after 30 minutes without events: exactly 30 minutes later is still the same one.
TEST_F(AnalyticsTest, ASessionEndsAfterThirtyIdleMinutes)
{
    Analytics::SetSessionTimeout(CloudServices::SESSION_TIMEOUT_SECONDS);
    CloudServices::AnalyticsAppOpen();
    now += 30 * 60;
    CloudServices::LogEvent("still the same");
    // This event comes 1801 seconds after the previous one, the one before came after 1800. The
    // two steps together fix the limit to the second.
    now += 30 * 60 + 1;
    CloudServices::LogEvent("a new session");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "app_open");
    EXPECT_EQ(lines[1]["session"], lines[0]["session"]);
    EXPECT_NE(lines[2]["session"], lines[1]["session"]);
}

TEST_F(AnalyticsTest, TheFileIsRotatedBeforeItPassesOneMegabyte)
{
    const std::string padding(1000, 'x');
    // The padding alone comes to 1,100,000 bytes, enough to force a rotation.
    for (int i = 0; i < 1100; ++i) CloudServices::LogEvent("filler", "pad", padding);
    const auto live = std::filesystem::file_size(Data() / Analytics::FILE_NAME);
    const auto rotated = std::filesystem::file_size(Data() / Analytics::ROTATED_FILE_NAME);
    EXPECT_LE(live, Analytics::MAX_FILE_BYTES);
    EXPECT_LE(rotated, Analytics::MAX_FILE_BYTES);
    // The slack of 2000 bytes covers one line, which is 1000 bytes of padding plus its other
    // fields.
    EXPECT_GT(rotated, Analytics::MAX_FILE_BYTES - 2000) << "rotated only when the next line would not fit";
    // No line is lost or torn by the rotation.
    std::size_t count = Lines().size();
    std::ifstream old(Data() / Analytics::ROTATED_FILE_NAME);
    for (std::string line; std::getline(old, line);) {
        EXPECT_NO_THROW({
            const nlohmann::json parsed = nlohmann::json::parse(line);
            EXPECT_TRUE(parsed.is_object());
        });
        ++count;
    }
    EXPECT_EQ(count, 1100u);
}

TEST_F(AnalyticsTest, NothingIsKeptBeforeCollectionIsOnOrAfterAReset)
{
    Analytics::SetCollectionEnabled(false);
    CloudServices::LogEvent("too early");
    EXPECT_FALSE(std::filesystem::exists(Data() / Analytics::FILE_NAME));
    Analytics::SetCollectionEnabled(true);
    CloudServices::LogEvent("kept");
    // Kept from before the reset, to show at the end that the reset also began a new session.
    const std::string first = Analytics::sessionId();
    CloudServices::ResetAnalyticsData();
    EXPECT_FALSE(std::filesystem::exists(Data() / Analytics::FILE_NAME));
    CloudServices::LogEvent("after the reset");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0]["session"], first);
}

// A folder that cannot be written, or a full disk, is reported once; the later events are
// dropped quietly.
TEST_F(AnalyticsTest, AnUnwritableFolderOrAFullDiskIsLoggedOnceThenQuiet)
{
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> prepare;
    } cases[] = {
        {"the folder is a file", [](const std::filesystem::path& folder) { WriteFile(folder, "file"); }},
        // /dev/full takes no byte: every write ends with "no space left on the device".
        {"the disk is full",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directories(folder);
             // The link has the log's own name, so appending an event writes to the device.
             std::filesystem::create_symlink("/dev/full", folder / Analytics::FILE_NAME);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = Root() / c.name;
        c.prepare(folder);
        // There is no reset between the cases, yet each expects one error. Setting a new folder
        // must therefore allow one new report.
        Analytics::SetFolder(folder);
        eng::LogCapture log;
        for (int i = 0; i < 5; ++i) CloudServices::LogEvent("lost");
        int errors = 0;
        for (const auto& line : log.Lines())
            if (line.message.find("Analytics:") != std::string::npos) ++errors;
        EXPECT_EQ(errors, 1);
    }
}

} // namespace
