#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

// Crash reports written on this machine. Once installed, a fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) or std::terminate writes a report into <data folder>/crashes before the game
// dies: the version, what killed it, the custom keys, the user id, the last LOG_LINES custom log
// lines and a backtrace.
//
// The report of a fatal signal is written from the signal handler, so it only calls what is safe
// there: everything is kept in fixed buffers, the folder is opened at installation, numbers are
// formatted by hand, and backtrace() is called once at installation so its lazy loading of the
// unwinder is done before any crash. A crash while a report is being written adds a note to the
// report and ends the process; it never loops.
//
// A report folder that cannot be created or written is logged once; the game runs on without
// reports.
class CrashReporter {
public:
    static constexpr const char* FOLDER = "crashes";
    static constexpr const char* MENTIONED_FILE = "mentioned.txt";
    static constexpr int LOG_LINES = 64;
    static constexpr int MAX_KEYS = 32;
    // Longer texts are cut to these sizes (bytes, the terminating zero included).
    static constexpr int LINE_BYTES = 256;
    static constexpr int KEY_BYTES = 64;
    static constexpr int VALUE_BYTES = 256;

    // Creates the report folder, opens it and installs the handlers. False (logged once) when the
    // folder cannot be made or opened. Installing again moves the reports to the new folder.
    static bool Install(const std::filesystem::path& dataFolder, std::string_view version);
    // Puts the previous handlers back and forgets the keys and lines (tests).
    static void Uninstall();
    static bool installed();

    // A key shown in every later report; the same key again replaces its value. Keys beyond
    // MAX_KEYS are dropped (logged once).
    static void SetCustomKey(std::string_view key, std::string_view value);
    static void SetUserId(std::string_view id);
    // One line of the report's log; only the last LOG_LINES are kept.
    static void WriteLog(std::string_view line);

    // A report for an error the game caught and lived through ("nonfatal-....txt"). False when
    // it could not be written (logged once).
    static bool WriteNonFatal(std::string_view error);

    // The reports in <dataFolder>/crashes that no earlier call returned, oldest name first; they
    // are then remembered as mentioned.
    static std::vector<std::filesystem::path> TakeUnmentionedReports(const std::filesystem::path& dataFolder);

    // Tests: the next fatal report raises this signal after its custom keys, as a fault in the
    // middle of writing would (0: none).
    static void FaultWhileWritingForTests(int signal);
};
