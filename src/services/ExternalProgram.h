#pragma once

#include <string>
#include <string_view>
#include <vector>

// Starting the desktop's helper programs (xdg-open, systemd-run, systemctl, notify-send). A
// program is always started with an argument list, never through a shell, and every argument
// built from data is checked first: a control character or a leading "-" (which the program
// would take for an option) refuses the whole call. A program that is not installed is logged
// once per run, not at every call.
class ExternalProgram {
public:
    // An argument the game may pass: not empty, no control character, no leading "-".
    static bool IsSafeArgument(std::string_view argument);

    // The program's full path when it is on PATH (a name with a "/" is taken as it is); empty
    // when it is not there.
    static std::string FindOnPath(std::string_view program);

    enum class Outcome {
        Refused,    // an argument failed the check; nothing was started
        Missing,    // the program is not installed
        Failed,     // it ran and ended with a non-zero status, or could not be started
        Succeeded,  // it ended with status 0
        StillRunning, // it had not ended when the wait was over; it is reaped later
    };

    // Starts argv[0] (looked up on PATH) with `argv`. `checkedFrom` is the index of the first
    // argument built from data: those are checked with IsSafeArgument, the fixed ones before it
    // are trusted. Waits up to `waitMilliseconds` for the program to end.
    static Outcome Run(const std::vector<std::string>& argv, std::size_t checkedFrom, int waitMilliseconds);

    // Forgets which programs were reported missing (tests).
    static void ResetForTests();

private:
    static void ReapFinished();
};
