/*
 * Checks the logger's level filter, its sinks, its file and its stderr output. Log keeps its state
 * for the whole process, so the fixture opens up the level and silences stderr before each test,
 * then puts both back and closes the file. Tests see results through a capture object, through
 * sinks of their own, or by reading the log file after closing it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/log/LogCapture.h"
#include "support/TempDir.h"

using eng::Log;
using eng::LogCapture;

namespace {

class LogTest : public ::testing::Test {
protected:
    // Debug lets each level through, so a test that wants filtering raises the level itself.
    void SetUp() override
    {
        m_SavedLevel = Log::MinLevel();
        Log::SetMinLevel(Log::Level::Debug);
        Log::SetStderrEnabled(false);
    }
    // The level returns to the saved value, but stderr is simply switched on. Closing the file
    // here also covers a test that stopped at a failed ASSERT before its own CloseFile.
    void TearDown() override
    {
        Log::CloseFile();
        Log::SetStderrEnabled(true);
        Log::SetMinLevel(m_SavedLevel);
    }

    // Gives the lines without their newlines, and an empty list if the file cannot be opened.
    // Close the log first so that buffered text has reached the file.
    static std::vector<std::string> ReadLines(const std::filesystem::path& path)
    {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    Log::Level m_SavedLevel = Log::Level::Info;
};

// Counts how often it is turned into text.
struct StreamCounter {
    // A pointer, so the count can go up through the const reference that operator<< takes.
    int* count;
};
std::ostream& operator<<(std::ostream& out, const StreamCounter& counter)
{
    ++*counter.count;
    return out << "counted";
}

TEST_F(LogTest, EachLevelReachesSinksWithItsMessage)
{
    LogCapture capture;
    Log::Debug("d");
    Log::Info(std::string("i"));
    Log::Warning(std::string_view("w"));
    Log::Error("e");

    auto lines = capture.Lines();
    // Ends the test on a wrong count, because the loop below uses the number of lines to index the
    // four expected entries.
    ASSERT_EQ(lines.size(), 4u);
    const std::pair<Log::Level, const char*> expected[] = {
        {Log::Level::Debug, "d"}, {Log::Level::Info, "i"}, {Log::Level::Warning, "w"}, {Log::Level::Error, "e"}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].level, expected[i].first) << i;
        EXPECT_EQ(lines[i].message, expected[i].second) << i;
    }
}

TEST_F(LogTest, VariadicFormConcatenatesStreamableArguments)
{
    LogCapture capture;
    int drops = 12;
    // Nothing is put between the arguments, so the spaces come from the literals, and 1.5 followed
    // by 'x' reads "1.5x".
    Log::Info("spawned ", drops, " drops at ", 1.5, 'x', std::string(" from "), std::string_view("pipe"));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].message, "spawned 12 drops at 1.5x from pipe");
}

TEST_F(LogTest, LinesBelowTheMinimumLevelAreDroppedWithoutBuildingText)
{
    LogCapture capture;
    int formatted = 0;
    Log::SetMinLevel(Log::Level::Warning);

    Log::Debug("value ", StreamCounter{&formatted});
    Log::Info("value ", StreamCounter{&formatted});
    Log::Warning("value ", StreamCounter{&formatted});
    Log::Error("plain");

    // Three calls carry a counter but only the warning passes the level, so the two dropped calls
    // never streamed theirs.
    EXPECT_EQ(formatted, 1);
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, Log::Level::Warning);
    EXPECT_EQ(lines[0].message, "value counted");
    EXPECT_EQ(lines[1].level, Log::Level::Error);
}

TEST_F(LogTest, RemovedSinkGetsNothingMoreWhileOthersKeepReceiving)
{
    std::vector<std::string> first, second;
    // emplace_back copies the text into a string, so the list does not depend on how long the view
    // stays valid.
    auto a = Log::AddSink([&](Log::Level, std::string_view m) { first.emplace_back(m); });
    auto b = Log::AddSink([&](Log::Level, std::string_view m) { second.emplace_back(m); });
    EXPECT_NE(a, b);
    Log::Info("one");
    Log::RemoveSink(a);
    Log::Info("two");
    Log::RemoveSink(b);
    Log::Info("three");

    EXPECT_EQ(first, (std::vector<std::string>{"one"}));
    EXPECT_EQ(second, (std::vector<std::string>{"one", "two"}));
}

TEST_F(LogTest, SinkMayRemoveItselfWhileALineIsDelivered)
{
    int calls = 0;
    // Declared ahead of the sink because the lambda captures it by reference and reads it only
    // when a line arrives, after AddSink has returned the real id.
    Log::SinkId id = 0;
    id = Log::AddSink([&](Log::Level, std::string_view) {
        ++calls;
        Log::RemoveSink(id);
    });
    Log::Info("first");
    Log::Info("second");
    EXPECT_EQ(calls, 1);
}

TEST_F(LogTest, FileGetsTimestampedPrefixedLinesAppendedAfterExistingContent)
{
    testsupport::TempDir dir;
    auto path = dir.path() / "inkfrog.log";
    // The temporary stream closes at the end of this statement, so the old line is in the file
    // before the log opens it.
    std::ofstream(path) << "earlier run\n";

    ASSERT_TRUE(Log::OpenFile(path));
    Log::Info("started");
    Log::Error("broken ", 3);
    Log::CloseFile();
    Log::Info("not in the file");

    auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "earlier run");
    // Group 1 is the one-letter level and group 2 the message; before them stand date, time and
    // three digits of milliseconds.
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(.)\] (.*))");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[1], match, stamped)) << lines[1];
    EXPECT_EQ(match[1], "I");
    EXPECT_EQ(match[2], "started");
    ASSERT_TRUE(std::regex_match(lines[2], match, stamped)) << lines[2];
    EXPECT_EQ(match[1], "E");
    EXPECT_EQ(match[2], "broken 3");
}

TEST_F(LogTest, OpeningAFileInAMissingFolderFailsAndSaysSo)
{
    testsupport::TempDir dir;
    LogCapture capture;
    // The failure is itself logged as an error naming the path, which the capture picks up.
    EXPECT_FALSE(Log::OpenFile(dir.path() / "no-such-folder" / "inkfrog.log"));
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "no-such-folder"));
}

TEST_F(LogTest, LinesFromTwoThreadsNeverInterleave)
{
    testsupport::TempDir dir;
    auto path = dir.path() / "inkfrog.log";
    ASSERT_TRUE(Log::OpenFile(path));
    constexpr int LINES_PER_THREAD = 400;
    auto writer = [](char tag) {
        // Forty equal letters make mixing visible: a single foreign letter in the run breaks the
        // pattern below.
        for (int i = 0; i < LINES_PER_THREAD; ++i)
            Log::Info(std::string(40, tag), " ", i);
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    Log::CloseFile();

    auto lines = ReadLines(path);
    // Two times 400 lines: none may be lost or split. The order between the threads is left open.
    ASSERT_EQ(lines.size(), 2u * LINES_PER_THREAD);
    const std::regex whole(R"(.* \[I\] (a{40}|b{40}) \d+)");
    for (const std::string& line : lines)
        ASSERT_TRUE(std::regex_match(line, whole)) << line;
}

TEST_F(LogTest, StderrGetsThePrefixedLineUnlessSwitchedOff)
{
    Log::SetStderrEnabled(true);
    ::testing::internal::CaptureStderr();
    Log::Debug("a");
    Log::Info("b");
    Log::Warning("careful ", 2);
    Log::Error("d");
    Log::SetStderrEnabled(false);
    Log::Error("hidden");
    // Stderr lines carry the level prefix but no timestamp, unlike those in the file.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[D] a\n[I] b\n[W] careful 2\n[E] d\n");
}

} // namespace
