/*
 * Runs another program as a child process and turns how it ended into one Outcome. Run first
 * collects children left over from earlier calls, then checks the arguments, looks the program up
 * on PATH, spawns it and polls until it ends or the wait is over. A child that outlasts the wait
 * goes on the Unreaped list, which the next Run works through. That list and the set of names
 * already reported missing are shared by all callers and have no lock.
 */
#include "services/ExternalProgram.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>

#include "platform/log/Log.h"

extern char** environ;

namespace {

std::set<std::string>& ReportedMissing()
{
    static std::set<std::string> names;
    return names;
}

// Children that were still running when their caller stopped waiting.
std::vector<pid_t>& Unreaped()
{
    static std::vector<pid_t> pids;
    return pids;
}

bool IsExecutableFile(const std::string& path)
{
    // stat comes first because access with X_OK also succeeds for a folder that may be entered;
    // S_ISREG rules that out.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

void LogMissingOnce(const std::string& program)
{
    // insert reports true only for a name not yet in the set, so a repeated call stays quiet.
    if (ReportedMissing().insert(program).second)
        eng::Log::Warning("ExternalProgram: ", program, " is not installed; what needs it is skipped");
}

} // namespace

bool ExternalProgram::IsSafeArgument(std::string_view argument)
{
    if (argument.empty() || argument.front() == '-') return false;
    // Read as unsigned so that UTF-8 bytes from 0x80 up pass; as negative signed chars they would
    // count as below 0x20.
    for (unsigned char c : argument)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

std::string ExternalProgram::FindOnPath(std::string_view program)
{
    if (program.empty()) return {};
    std::string name(program);
    if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        std::size_t colon = folders.find(':');
        // With no colon left, substr(0, npos) takes the whole rest. "/usr/bin:/bin" gives
        // "/usr/bin", then "/bin", and then the loop ends.
        std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty()) continue; // an empty entry would mean the current folder: never that
        std::string candidate = std::string(folder) + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
    }
    return {};
}

ExternalProgram::Outcome ExternalProgram::Run(const std::vector<std::string>& argv, std::size_t checkedFrom,
                                              int waitMilliseconds)
{
    ReapFinished();
    if (argv.empty()) return Outcome::Refused;
    // A checkedFrom equal to argv.size() checks nothing, which suits a list made of fixed texts
    // only.
    for (std::size_t i = checkedFrom; i < argv.size(); ++i) {
        if (!IsSafeArgument(argv[i])) {
            eng::Log::Error("ExternalProgram: refused to start ", argv[0], ": argument ", i,
                            " is empty, holds a control character or starts with \"-\"");
            return Outcome::Refused;
        }
    }
    std::string program = FindOnPath(argv[0]);
    if (program.empty()) {
        LogMissingOnce(argv[0]);
        return Outcome::Missing;
    }

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // posix_spawn wants char* but does not change the texts; the pointers borrow from argv, which
    // outlives the call.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The program gets the standard streams only, not the game's log, database or save files.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    pid_t pid = 0;
    int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        eng::Log::Error("ExternalProgram: cannot start ", program, ": ", std::strerror(error));
        return Outcome::Failed;
    }

    using Clock = std::chrono::steady_clock;
    // A steady clock keeps the wait the same length when the system time is changed.
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        int status = 0;
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Succeeded : Outcome::Failed;
        if (done < 0 && errno != EINTR) return Outcome::Failed;
        // Tested after waitpid, so even a wait of 0 asks once whether the child has ended.
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Without this entry the ended child would stay a zombie until the game quits.
    Unreaped().push_back(pid);
    return Outcome::StillRunning;
}

void ExternalProgram::ReapFinished()
{
    auto& pids = Unreaped();
    for (auto it = pids.begin(); it != pids.end();) {
        int status = 0;
        pid_t done = ::waitpid(*it, &status, WNOHANG);
        // ECHILD means there is no such child left to collect, so the entry is dropped; a result
        // of 0 means still running and keeps it.
        if (done == *it || (done < 0 && errno == ECHILD)) it = pids.erase(it);
        else ++it;
    }
}

void ExternalProgram::ResetForTests() { ReportedMissing().clear(); }
