/*
 * These tests call the design command in-process with an argument list and check its exit code and
 * what it prints. A level file goes in through a temporary folder; a good one comes back on
 * standard output in the game's own form, while a bad one prints nothing there and gives its
 * reason on standard error. The last test holds the data folder's lock, to see which forms of the
 * command have to wait for it.
 */
#include <fstream>

#include "LevelFixture.h"
#include "level/design/DesignCommand.h"
#include "platform/storage/DataFolderLock.h"

namespace leveltest {
namespace {

class DesignCommandTest : public LevelTest {
protected:
    // The argument pointers refer to the strings in args, which is taken by value and so lives
    // until the command returns. Standard output is captured even when the caller does not want
    // it.
    int Run(std::vector<std::string> args, std::string* out = nullptr)
    {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        testing::internal::CaptureStdout();
        int code = RunDesignCommand(int(argv.size()), argv.data());
        std::string printed = testing::internal::GetCapturedStdout();
        if (out) *out = printed;
        return code;
    }
    // Each call writes the same file, so a second level replaces the first. Binary mode keeps NUL
    // bytes and line ends exactly as given.
    std::string WriteLevel(const std::string& text)
    {
        std::string file = (m_Dir.path() / "level").string();
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    testsupport::TempDir m_Dir;
};

TEST_F(DesignCommandTest, RoundTripWritesTheLevelBackAsTheGameWritesIt)
{
    // Written by hand: extra transform pieces, an unturned angle, spacing and member order of its own.
    std::string file = WriteLevel(R"(Glass|1.50 -2 -90 1 1 9|{ "manualSmile" : true }|Pipe|0 4.5 0 1 1|)"
                                  R"({"waterCount":12,"direction":2,"velocity":3,"spawnRadius":0.1,"waterInterval":0.05})");
    std::string out;
    ASSERT_EQ(Run({"--roundtrip", file}, &out), 0);
    // The hand-written form is normalised: 1.50 becomes 1.5, -90 becomes 270, the sixth transform
    // piece is dropped, velocity 3 becomes 3.0 and the members take the game's order.
    EXPECT_EQ(out, R"(Glass|1.5 -2 270 1 1|{"manualSmile":true}|Pipe|0 4.5 0 1 1|)"
                   R"({"direction":2,"velocity":3.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":12})");
    // What it writes reads back to the same text.
    std::string again;
    ASSERT_EQ(Run({"design", "--roundtrip", WriteLevel(out)}, &again), 0) << "with the command's name first";
    EXPECT_EQ(again, out);
}

TEST_F(DesignCommandTest, ABrokenLevelOrCommandLineWritesNothing)
{
    std::string out;
    // The first record is refused for its direction and the second is fine. Output must therefore
    // wait until the whole level has been read.
    EXPECT_EQ(Run({"--roundtrip", WriteLevel("Pipe|0 4.5 0 1 1|{\"direction\":9}|Glass|0 0 0 1 1|{}")}, &out), 1);
    EXPECT_EQ(out, "") << "a level with a bad record is not half written";
    EXPECT_EQ(Run({"--roundtrip", (m_Dir.path() / "missing").string()}, &out), 1);
    EXPECT_EQ(out, "");
    // Code 2 is for a command line that makes no sense: no arguments, no file, a level that is not
    // a number, level 0 or no level. Code 1 is for a level that could not be used.
    for (auto args : std::vector<std::vector<std::string>>{{}, {"--roundtrip"}, {"Main", "zero"}, {"Main", "0"}, {"Main"}})
        EXPECT_EQ(Run(args), 2);
}

TEST_F(DesignCommandTest, WhatIsNotAWholeLevelIsRefusedWithTheReason)
{
    const std::string pipe = R"(Pipe|0 4.5 0 1 1|{"direction":2})";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
        bool folder = false; // the command is given the folder the file is in
    };
    // A record is three fields split by '|'. The plain text has one field, the record cut short
    // makes five in all and the trailing separator makes four, so none of them comes out whole.
    const Case cases[] = {
        {"empty", "", "holds no item record"},
        {"all NUL", std::string(512, '\0'), "NUL bytes"},
        {"plain text", "hello frog", "ends inside a record"},
        {"cut inside a record", pipe + "|Glass|0 0 0 1 1", "ends inside a record"},
        {"cut at a record boundary", pipe + "|", "ends inside a record"},
        {"a folder", pipe, "is a folder", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = WriteLevel(c.text);
        // The file is still written, but the command gets the folder around it and has to say so
        // instead of reporting an empty level.
        if (c.folder) file = m_Dir.path().string();
        testing::internal::CaptureStderr();
        std::string out;
        EXPECT_EQ(Run({"--roundtrip", file}, &out), 1);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, "");
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    }
}

// The design window writes the game's saves as the game does, so it takes the data folder's lock
// and does not open while a game holds it; --prove and --roundtrip take no lock.
TEST_F(DesignCommandTest, TheDesignWindowDoesNotOpenWhileAGameHoldsTheDataFolder)
{
    std::filesystem::path data = m_Dir.path() / "data";
    // The lock is held by this object until the end of the test, so it stands for a running game
    // during all four commands.
    eng::DataFolderLock game(data);
    ASSERT_EQ(game.state(), eng::DataFolderLock::State::Held);
    const std::string level = WriteLevel(R"(Glass|0 0 0 1 1|{"manualSmile":true})");
    struct Case {
        std::vector<std::string> args;
        bool refused;
    } cases[] = {
        {{"--headless", "--frames", "1", "--data-dir", data.string(), "Main", "61"}, true},
        {{"--headless", "--frames", "1", "--data-dir", data.string(), "--play", "Main", "61"}, true},
        {{"--data-dir", data.string(), "--roundtrip", level}, false},
        {{"--data-dir", data.string(), "--prove", "Main", "1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[c.args.size() - 2]);
        testing::internal::CaptureStderr();
        int code = Run(c.args);
        std::string said = testing::internal::GetCapturedStderr();
        // Both sides are booleans, so this also fails when a command that needs no lock complains
        // about one.
        EXPECT_EQ(said.find("already running") != std::string::npos, c.refused) << said;
        // The exit code is checked just for the refused commands; for the others it depends on the
        // level and is not what this test asks.
        if (c.refused) {
            EXPECT_EQ(code, 1);
        }
    }
}

} // namespace
} // namespace leveltest
