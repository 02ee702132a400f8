/*
 * Checks how ExternalProgram starts other programs, with a FakeProgram script first on PATH that
 * records the arguments it gets. Run takes the argument list, the index from which arguments are
 * checked as data, and a time limit, and its Outcome tells a refused or missing program from one
 * that ran and failed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "FakeProgram.h"
#include "platform/log/LogCapture.h"
#include "services/ExternalProgram.h"
#include "support/TempDir.h"

namespace {

TEST(ExternalProgramTest, ArgumentsFromDataAreChecked)
{
    // Refused are the empty string, a leading dash, which a program could take for an option, and
    // control characters, 0x7f included. Spaces, quotes and & inside an argument are accepted.
    const struct {
        const char* argument;
        bool safe;
    } cases[] = {
        {"https://example.org/a?b=c&d", true},
        {"mailto:a@b.c?subject=x%20y", true},
        {"Solve a problem! Let's do it now?", true},
        {"", false},
        {"-e", false},
        {"--help", false},
        {"line\nbreak", false},
        {"tab\there", false},
        {"bell\x07", false},
        {"del\x7f", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ExternalProgram::IsSafeArgument(c.argument), c.safe) << c.argument;
}

TEST(ExternalProgramTest, RunsTheProgramWithItsArgumentListAndNoShell)
{
    testsupport::TempDir dir;
    FakeProgram tool(dir.path() / "bin", "inkfrog-fake-tool", "exit 3");
    // A shell would expand these; as one argument each they arrive untouched.
    EXPECT_EQ(ExternalProgram::Run({"inkfrog-fake-tool", "--fixed", "$HOME; rm x", "`id`"}, 2, 5000),
              ExternalProgram::Outcome::Failed);
    // The script records its arguments before it runs its body, so the call is on record although
    // it exits with 3.
    EXPECT_EQ(tool.Calls(1), (std::vector<std::vector<std::string>>{{"--fixed", "$HOME; rm x", "`id`"}}));
}

// The game's open files (log, saves, database) stay with the game.
TEST(ExternalProgramTest, TheProgramGetsOnlyTheStandardStreams)
{
    testsupport::TempDir dir;
    FakeProgram tool(dir.path() / "bin", "inkfrog-fake-tool", "ls /proc/self/fd >> '" + (dir.path() / "fds").string() + "'");
    // Opened without close-on-exec, so a plain fork and exec would hand this descriptor on to the
    // program.
    FILE* open = std::fopen((dir.path() / "held-open").c_str(), "w");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(ExternalProgram::Run({"inkfrog-fake-tool"}, 1, 5000), ExternalProgram::Outcome::Succeeded);
    std::fclose(open);
    std::ifstream in(dir.path() / "fds");
    std::vector<int> fds;
    for (int fd; in >> fd;) fds.push_back(fd);
    // 0-2, plus the one ls opens to read its own list (3).
    for (int fd : fds) EXPECT_LE(fd, 3) << "descriptor " << fd << " leaked into the program";
}

TEST(ExternalProgramTest, AnUnsafeArgumentStartsNothing)
{
    testsupport::TempDir dir;
    FakeProgram tool(dir.path() / "bin", "inkfrog-fake-tool");
    // Checking starts at index 2, so "--fixed" may begin with a dash while "-x" may not.
    EXPECT_EQ(ExternalProgram::Run({"inkfrog-fake-tool", "--fixed", "-x"}, 2, 1000), ExternalProgram::Outcome::Refused);
    // One bad argument refuses the whole run, even after a good one.
    EXPECT_EQ(ExternalProgram::Run({"inkfrog-fake-tool", "ok", "two\nlines"}, 1, 1000), ExternalProgram::Outcome::Refused);
    EXPECT_EQ(ExternalProgram::Run({"inkfrog-fake-tool", "--fixed", "ok"}, 2, 5000), ExternalProgram::Outcome::Succeeded);
    // Three calls, one record: the two refused ones never reached the script.
    EXPECT_EQ(tool.Calls(1).size(), 1u);
}

TEST(ExternalProgramTest, AMissingProgramIsLoggedOnce)
{
    // Reset first, so that the count below does not depend on what earlier tests ran.
    ExternalProgram::ResetForTests();
    eng::LogCapture log;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ExternalProgram::Run({"inkfrog-no-such-program", "x"}, 1, 100), ExternalProgram::Outcome::Missing);
    int lines = 0;
    for (const auto& line : log.Lines())
        if (line.message.find("inkfrog-no-such-program is not installed") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

} // namespace
