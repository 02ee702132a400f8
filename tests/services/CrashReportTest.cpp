#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/log/LogCapture.h"
#include "services/CloudServices.h"
#include "services/CrashReporter.h"
#include "services/ServicesFixture.h"

namespace {

std::vector<std::filesystem::path> Reports(const std::filesystem::path& data)
{
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(data / CrashReporter::FOLDER, ec))
        if (entry.path().extension() == ".txt" && entry.path().filename() != CrashReporter::MENTIONED_FILE)
            found.push_back(entry.path());
    return found;
}

// Runs `body` in a child process with the reports installed in `data`, and returns how the child
// ended. A child that runs longer than five seconds is killed by its alarm (a loop in the handler).
int RunCrashingChild(const std::filesystem::path& data, const std::function<void()>& body,
                     const std::function<void()>& prepare = nullptr)
{
    pid_t child = fork();
    if (child == 0) {
        alarm(5);
        // No handler of a sanitizer before ours: the child dies of the signal itself.
        for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(signal, SIG_DFL);
        if (prepare) prepare();
        eng::Log::SetStderrEnabled(false);
        if (!CrashReporter::Install(data, "9.8.7")) _exit(90);
        CrashReporter::SetUserId("player-17");
        CrashReporter::SetCustomKey("level", "12");
        CrashReporter::SetCustomKey("mode", "Main");
        CrashReporter::SetCustomKey("level", "13"); // replaces the first value
        for (int i = 1; i <= 70; ++i) CrashReporter::WriteLog("step " + std::to_string(i));
        body();
        _exit(91); // the body should not return
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

class CrashReportTest : public ServicesTest {
protected:
    void TearDown() override
    {
        CrashReporter::Uninstall();
        ServicesTest::TearDown();
    }
    static std::string Read(const std::filesystem::path& path) { return ReadFile(path); }
};

// Every fatal signal leaves one report with the version, the signal, the keys, the last 64 log
// lines and a backtrace, and the game still dies of that signal.
TEST_F(CrashReportTest, FatalSignalsWriteAReportAndStillEndTheGame)
{
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}, {SIGABRT, "SIGABRT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Data() / CrashReporter::FOLDER);
        int status = RunCrashingChild(Data(), [&] { raise(c.signal); });
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), c.signal);

        auto reports = Reports(Data());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].filename().string().starts_with("crash-"));
        std::string report = Read(reports[0]);
        EXPECT_NE(report.find("version: 9.8.7\n"), std::string::npos);
        EXPECT_NE(report.find("kind: fatal signal\nwhat: " + std::string(c.name)), std::string::npos);
        EXPECT_NE(report.find("user: player-17\n"), std::string::npos);
        EXPECT_NE(report.find("  level: 13\n  mode: Main\n"), std::string::npos);
        EXPECT_EQ(report.find("level: 12"), std::string::npos);
        // The last 64 lines: step 7 .. step 70, in order.
        EXPECT_EQ(report.find("  step 6\n"), std::string::npos);
        EXPECT_NE(report.find("log:\n  step 7\n"), std::string::npos);
        EXPECT_NE(report.find("  step 70\nbacktrace:\n"), std::string::npos);
        EXPECT_NE(report.find("end of report\n"), std::string::npos);
        // The backtrace names frames of this program.
        std::string trace = report.substr(report.find("backtrace:\n"));
        EXPECT_GE(std::count(trace.begin(), trace.end(), '\n'), 4) << trace;
    }
}

// A real fault, not a raised signal: the handler runs on its own stack.
TEST_F(CrashReportTest, AWriteToUnmappedMemoryIsReported)
{
    int status = RunCrashingChild(Data(), [] {
        // An address in the never-mapped first page (not null, which the sanitizer would flag first).
        // Read through a volatile, so the compiler cannot see the address at all.
        volatile std::uintptr_t where = 64;
        volatile int* nowhere = reinterpret_cast<volatile int*>(where);
        *nowhere = 1;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    auto reports = Reports(Data());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(Read(reports[0]).find("what: SIGSEGV (11)"), std::string::npos);
}

// A handler that was there before (a sanitizer, a debugging aid) still hears the signal after
// the report is written.
TEST_F(CrashReportTest, TheHandlerThatWasThereBeforeRunsAfterTheReport)
{
    int status = RunCrashingChild(
        Data(), [] { raise(SIGILL); },
        [] { ::signal(SIGILL, [](int) { _exit(77); }); });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 77);
    EXPECT_EQ(Reports(Data()).size(), 1u);
}

TEST_F(CrashReportTest, TheUncaughtExceptionOfTheServicesCrashesIntoAReport)
{
    // Nothing catches it, as in the game (the test framework would, so a noexcept frame stops it).
    int status = RunCrashingChild(Data(), []() noexcept { CloudServices::ThrowUncaughtException(); });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    auto reports = Reports(Data());
    ASSERT_EQ(reports.size(), 1u) << "std::terminate and the abort after it make one report, not two";
    std::string report = Read(reports[0]);
    EXPECT_NE(report.find("kind: uncaught exception\nwhat: Uncaught exception created from UI.\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("backtrace:\n"), std::string::npos);
}

// A fault inside the handler adds a note to the report and ends the game; it never loops.
TEST_F(CrashReportTest, ACrashWhileWritingTheReportEndsWithANote)
{
    int status = RunCrashingChild(Data(), [] {
        CrashReporter::FaultWhileWritingForTests(SIGBUS);
        raise(SIGSEGV);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGBUS) << "killed by the alarm means the handler looped";
    auto reports = Reports(Data());
    ASSERT_EQ(reports.size(), 1u);
    std::string report = Read(reports[0]);
    EXPECT_NE(report.find("  level: 13\n"), std::string::npos) << "what was written before the fault stays";
    EXPECT_NE(report.find("[the report was cut short by SIGBUS while it was written]"), std::string::npos) << report;
}

TEST_F(CrashReportTest, ACaughtExceptionWritesANonFatalReportThatTheNextStartMentionsOnce)
{
    ASSERT_TRUE(CrashReporter::Install(Data(), "1.2.3"));
    CloudServices::SetCustomKey("screen", "Result");
    CloudServices::WriteCustomLog("opened the shop");
    CloudServices::LogCaughtException();
    CloudServices::LogCaughtException();

    auto reports = CrashReporter::TakeUnmentionedReports(Data());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0], reports[1]);
    std::string report = Read(reports[0]);
    EXPECT_TRUE(reports[0].filename().string().starts_with("nonfatal-"));
    EXPECT_NE(report.find("kind: non-fatal error\nwhat: InvalidOperationError: This exception should be caught\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("  screen: Result\n"), std::string::npos);
    EXPECT_NE(report.find("  opened the shop\n"), std::string::npos);
    // Already mentioned: the next start is quiet about them.
    EXPECT_TRUE(CrashReporter::TakeUnmentionedReports(Data()).empty());
}

// An unwritable data folder (here a plain file where the folder should be) is logged once.
TEST_F(CrashReportTest, AReportFolderThatCannotBeMadeIsLoggedOnceAndTheGameGoesOn)
{
    WriteFile(Root() / "blocked", "not a folder");
    eng::LogCapture log;
    EXPECT_FALSE(CrashReporter::Install(Root() / "blocked", "1.2.3"));
    EXPECT_FALSE(CrashReporter::WriteNonFatal("first"));
    EXPECT_FALSE(CrashReporter::WriteNonFatal("second"));
    int errors = 0;
    for (const auto& line : log.Lines())
        if (line.level == eng::Log::Level::Error && line.message.find("CrashReporter") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
}

} // namespace
