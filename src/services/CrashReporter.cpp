/*
 * Keeps the version, user id, custom keys and recent log lines in static buffers during play, so
 * that a report can still be written once the process is failing. SetCustomKey, SetUserId and
 * WriteLog fill the buffers, and WriteBody prints them for fatal and non-fatal reports alike. A
 * fatal signal or std::terminate goes through WriteFatalReport and then Die, which does not
 * return. Install has to succeed before a report can be created, because files are opened relative
 * to the descriptor it leaves in s_FolderFd. TakeUnmentionedReports works from the folder alone
 * and needs no installation.
 */
#include "services/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

#include "platform/log/Log.h"

namespace {

// The position in this table is also the position in s_Previous, so Install, Uninstall and Die
// rely on both keeping the same order.
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int SIGNAL_COUNT = sizeof FATAL_SIGNALS / sizeof FATAL_SIGNALS[0];
constexpr int BACKTRACE_DEPTH = 64;
// The handler runs on its own stack, so a stack overflow can still be reported.
constexpr std::size_t HANDLER_STACK_BYTES = 64 * 1024;

struct Key {
    char key[CrashReporter::KEY_BYTES];
    char value[CrashReporter::VALUE_BYTES];
};

// Everything the handler reads lives in these fixed buffers; the game thread fills them.
char s_Version[64];
char s_UserId[CrashReporter::VALUE_BYTES];
Key s_Keys[CrashReporter::MAX_KEYS];
// Raised only after a new entry is complete, so a handler that interrupts SetCustomKey does not
// see a half-filled one.
std::atomic<int> s_KeyCount{0};
char s_Lines[CrashReporter::LOG_LINES][CrashReporter::LINE_BYTES];
// Counts lines written since the last Uninstall, not lines held; a line's slot is its number
// modulo LOG_LINES.
std::atomic<unsigned> s_LinesWritten{0};

int s_FolderFd = -1;
int s_ReportFd = -1; // the report a fatal handler is writing
// Set before a fatal report begins and left set, since the process ends afterwards. A second fault
// finds it set and takes the short way out in OnFatalSignal.
volatile sig_atomic_t s_Writing = 0;
// Keeps the names of non-fatal reports apart within one second. Uninstall does not reset it.
unsigned s_NonFatalCount = 0;
bool s_Installed = false;
bool s_FailureLogged = false;
bool s_KeysFullLogged = false;
int s_FaultWhileWriting = 0;
struct sigaction s_Previous[SIGNAL_COUNT];
std::terminate_handler s_PreviousTerminate = nullptr;
alignas(16) char s_HandlerStack[HANDLER_STACK_BYTES];

// Cuts to size - 1 bytes and terminates the copy, so the handler can use strlen on it. `size` must
// be at least 1, as 0 would wrap to a huge limit. The cut counts bytes and may split a multi-byte
// character.
void CopyCut(char* to, std::size_t size, std::string_view from)
{
    std::size_t n = std::min(from.size(), size - 1);
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

// ---- Signal-safe output -----------------------------------------------------------------------

void Put(int fd, const char* text, std::size_t length)
{
    // write may take only part of the text, so the loop moves on by what was accepted. An
    // interrupted call is tried again, while a result of 0 ends the loop, which could otherwise
    // spin forever.
    while (length > 0) {
        ssize_t done = ::write(fd, text, length);
        if (done <= 0) {
            if (done < 0 && errno == EINTR) continue;
            return; // a full disk: what was written stays
        }
        text += done;
        length -= std::size_t(done);
    }
}
void Put(int fd, const char* text) { Put(fd, text, std::strlen(text)); }

// Writes the decimal digits of `value` into `buffer` (at least 24 bytes); returns it.
char* FormatNumber(long long value, char* buffer)
{
    char digits[24];
    int n = 0;
    // Negating in unsigned arithmetic also works for the lowest long long, whose magnitude
    // 9223372036854775808 does not fit the signed type.
    unsigned long long magnitude = value < 0 ? 0ull - (unsigned long long)value : (unsigned long long)value;
    // Digits come out last first: 305 is stored as 5, 0, 3 and copied backwards below. The do loop
    // runs once even for 0, which gives "0" and not an empty text.
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    int at = 0;
    if (value < 0) buffer[at++] = '-';
    while (n > 0) buffer[at++] = digits[--n];
    buffer[at] = '\0';
    return buffer;
}
void PutNumber(int fd, long long value)
{
    char buffer[24];
    Put(fd, FormatNumber(value, buffer));
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

long long NowSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

// "<prefix>-<seconds>-<pid>[-<n>].txt" into `name` (at least 96 bytes).
void ReportName(char* name, const char* prefix, long long seconds, long long extra)
{
    char number[24];
    name[0] = '\0';
    std::strcat(name, prefix);
    std::strcat(name, "-");
    std::strcat(name, FormatNumber(seconds, number));
    std::strcat(name, "-");
    std::strcat(name, FormatNumber(::getpid(), number));
    if (extra >= 0) {
        std::strcat(name, "-");
        std::strcat(name, FormatNumber(extra, number));
    }
    std::strcat(name, ".txt");
}

// Opening relative to the folder descriptor spares the handler from building a full path. Returns
// -1 when there is no folder or the file cannot be created.
int OpenReport(const char* prefix, long long extra)
{
    if (s_FolderFd < 0) return -1;
    char name[96];
    ReportName(name, prefix, NowSeconds(), extra);
    return ::openat(s_FolderFd, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// Everything but the backtrace, which only a crash gets from its own stack.
void WriteBody(int fd, const char* kind, const char* what)
{
    Put(fd, "inkfrog crash report\nversion: ");
    Put(fd, s_Version);
    Put(fd, "\nkind: ");
    Put(fd, kind);
    Put(fd, "\nwhat: ");
    Put(fd, what);
    Put(fd, "\ntime: ");
    PutNumber(fd, NowSeconds());
    Put(fd, "\nuser: ");
    Put(fd, s_UserId);
    Put(fd, "\ncustom keys:\n");
    int keys = std::min(s_KeyCount.load(std::memory_order_acquire), CrashReporter::MAX_KEYS);
    for (int i = 0; i < keys; ++i) {
        Put(fd, "  ");
        Put(fd, s_Keys[i].key);
        Put(fd, ": ");
        Put(fd, s_Keys[i].value);
        Put(fd, "\n");
    }
    Put(fd, "log:\n");
    unsigned written = s_LinesWritten.load(std::memory_order_acquire);
    unsigned first = written > unsigned(CrashReporter::LOG_LINES) ? written - CrashReporter::LOG_LINES : 0;
    for (unsigned i = first; i < written; ++i) {
        Put(fd, "  ");
        Put(fd, s_Lines[i % CrashReporter::LOG_LINES]);
        Put(fd, "\n");
    }
}

void WriteBacktrace(int fd)
{
    Put(fd, "backtrace:\n");
    void* frames[BACKTRACE_DEPTH];
    int depth = ::backtrace(frames, BACKTRACE_DEPTH);
    ::backtrace_symbols_fd(frames, depth, fd);
    // Marks a complete report; one that was cut short lacks this line.
    Put(fd, "end of report\n");
}

// Hands the signal on to whoever had it before us (a sanitizer's report, a debugger's helper),
// then to the default action; the game ends either way.
void Die(int signal)
{
    for (int i = 0; i < SIGNAL_COUNT; ++i) {
        if (FATAL_SIGNALS[i] != signal) continue;
        const struct sigaction& before = s_Previous[i];
        // sa_flags tells which of the two handler members is in use. Default and ignore do not
        // count as a handler, so those cases fall through to the default action below.
        bool handled = (before.sa_flags & SA_SIGINFO) ? before.sa_sigaction != nullptr
                                                      : before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN;
        if (handled) {
            ::sigaction(signal, &before, nullptr);
            ::raise(signal);
        }
    }
    // Reached when there was no earlier handler or when it returned.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    ::sigaction(signal, &plain, nullptr);
    ::raise(signal);
    ::_exit(128 + signal); // a signal that was blocked or ignored still ends the game here
}

// A fatal report: the body and the backtrace into a new file. A crash inside this function
// enters the handler again, which only adds a note and dies.
void WriteFatalReport(const char* kind, const char* what)
{
    // Kept in a static and not in a local, so that a nested handler can append its note to the
    // same file.
    s_ReportFd = OpenReport("crash", -1);
    if (s_ReportFd < 0) return;
    WriteBody(s_ReportFd, kind, what);
    // Stands in for a fault between body and backtrace. s_Writing is already set, so the handler
    // takes its nested branch.
    if (s_FaultWhileWriting) ::raise(s_FaultWhileWriting);
    WriteBacktrace(s_ReportFd);
    ::close(s_ReportFd);
    s_ReportFd = -1;
}

void OnFatalSignal(int signal, siginfo_t*, void*)
{
    if (s_Writing) {
        // The descriptor is -1 if the fault came before the file was opened; then there is nowhere
        // to put a note.
        if (s_ReportFd >= 0) {
            Put(s_ReportFd, "\n[the report was cut short by ");
            Put(s_ReportFd, SignalName(signal));
            Put(s_ReportFd, " while it was written]\n");
        }
        Die(signal);
    }
    s_Writing = 1;
    // Built in a stack array because a handler must not allocate; a segmentation fault gives
    // "SIGSEGV (11)".
    char what[48] = "";
    std::strcat(what, SignalName(signal));
    std::strcat(what, " (");
    char number[24];
    std::strcat(what, FormatNumber(signal, number));
    std::strcat(what, ")");
    WriteFatalReport("fatal signal", what);
    Die(signal);
}

// This runs as an ordinary function, not in a signal handler, so it may use std::string and
// rethrow the exception to get at its text. "no exception" remains when terminate was called
// without one in flight.
void OnTerminate()
{
    std::string what = "no exception";
    if (std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
            what = "an exception of an unknown type";
        }
    }
    if (!s_Writing) {
        s_Writing = 1;
        WriteFatalReport("uncaught exception", what.c_str());
    }
    // Die replaces our SIGABRT handler before raising, so the abort does not start a second
    // report.
    Die(SIGABRT);
}

// Install and WriteNonFatal share the flag, so the first failure of either silences later ones
// until Uninstall.
void LogFailureOnce(const std::string& message)
{
    if (s_FailureLogged) return;
    s_FailureLogged = true;
    eng::Log::Error("CrashReporter: ", message, "; no crash reports are written");
}

} // namespace

bool CrashReporter::Install(const std::filesystem::path& dataFolder, std::string_view version)
{
    std::filesystem::path folder = dataFolder / FOLDER;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder can open for reading and still refuse new files, so write permission is tested
    // here, with the effective user id that openat will also be judged by.
    if (fd < 0 || ::faccessat(fd, ".", W_OK, AT_EACCESS) != 0) {
        if (fd >= 0) ::close(fd);
        LogFailureOnce("the folder " + folder.string() + " cannot be written");
        return false;
    }
    // The old descriptor is given up only after the new folder has passed, so a failed second
    // Install leaves reports going to the old folder.
    if (s_FolderFd >= 0) ::close(s_FolderFd);
    s_FolderFd = fd;
    CopyCut(s_Version, sizeof s_Version, version);

    // The first call loads the unwinder (it allocates); a crash must not be the first.
    void* warmUp[4];
    ::backtrace(warmUp, 4);

    // Done once: a second round would store OnFatalSignal itself in s_Previous, and Die would hand
    // the signal straight back to it.
    if (!s_Installed) {
        stack_t stack{};
        stack.ss_sp = s_HandlerStack;
        stack.ss_size = sizeof s_HandlerStack;
        ::sigaltstack(&stack, nullptr);
        struct sigaction action {};
        action.sa_sigaction = &OnFatalSignal;
        sigemptyset(&action.sa_mask);
        // SA_NODEFER: a crash inside the handler enters it again and ends there, with a note.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
        for (int i = 0; i < SIGNAL_COUNT; ++i) ::sigaction(FATAL_SIGNALS[i], &action, &s_Previous[i]);
        s_PreviousTerminate = std::set_terminate(&OnTerminate);
        s_Installed = true;
    }
    return true;
}

void CrashReporter::Uninstall()
{
    // The handlers go back before the folder is closed, so ours cannot run with a closed
    // descriptor.
    if (s_Installed) {
        for (int i = 0; i < SIGNAL_COUNT; ++i) ::sigaction(FATAL_SIGNALS[i], &s_Previous[i], nullptr);
        std::set_terminate(s_PreviousTerminate);
        s_Installed = false;
    }
    if (s_FolderFd >= 0) ::close(s_FolderFd);
    s_FolderFd = -1;
    s_KeyCount.store(0);
    s_LinesWritten.store(0);
    s_UserId[0] = '\0';
    s_Writing = 0;
    s_FailureLogged = false;
    s_KeysFullLogged = false;
    s_FaultWhileWriting = 0;
}

void CrashReporter::FaultWhileWritingForTests(int signal) { s_FaultWhileWriting = signal; }

bool CrashReporter::installed() { return s_Installed && s_FolderFd >= 0; }

void CrashReporter::SetCustomKey(std::string_view key, std::string_view value)
{
    int count = s_KeyCount.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i) {
        // Compares with the key as it would be stored, so a long key set again finds its entry.
        // Two keys that share their first 63 bytes are therefore the same key.
        if (std::string_view(s_Keys[i].key) == key.substr(0, KEY_BYTES - 1)) {
            CopyCut(s_Keys[i].value, VALUE_BYTES, value);
            return;
        }
    }
    if (count >= MAX_KEYS) {
        if (!s_KeysFullLogged) eng::Log::Warning("CrashReporter: more than ", MAX_KEYS, " custom keys; the rest are dropped");
        s_KeysFullLogged = true;
        return;
    }
    CopyCut(s_Keys[count].key, KEY_BYTES, key);
    CopyCut(s_Keys[count].value, VALUE_BYTES, value);
    s_KeyCount.store(count + 1, std::memory_order_release);
}

void CrashReporter::SetUserId(std::string_view id) { CopyCut(s_UserId, sizeof s_UserId, id); }

void CrashReporter::WriteLog(std::string_view line)
{
    unsigned at = s_LinesWritten.load(std::memory_order_relaxed);
    CopyCut(s_Lines[at % LOG_LINES], LINE_BYTES, line);
    s_LinesWritten.store(at + 1, std::memory_order_release);
}

bool CrashReporter::WriteNonFatal(std::string_view error)
{
    if (!installed()) {
        LogFailureOnce("crash reports are not set up");
        return false;
    }
    int fd = OpenReport("nonfatal", s_NonFatalCount++);
    if (fd < 0) {
        LogFailureOnce("a report cannot be created in the crashes folder");
        return false;
    }
    // WriteBody needs a terminated string, which a string_view does not promise.
    std::string what(error);
    WriteBody(fd, "non-fatal error", what.c_str());
    Put(fd, "end of report\n");
    // fsync gives EINVAL for a file that does not support synchronising, which is not counted as a
    // lost report.
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    // close stands first in the expression so that it runs even after a failed fsync.
    ok = ::close(fd) == 0 && ok;
    if (!ok) LogFailureOnce("a report could not be written out");
    return ok;
}

std::vector<std::filesystem::path> CrashReporter::TakeUnmentionedReports(const std::filesystem::path& dataFolder)
{
    std::filesystem::path folder = dataFolder / FOLDER;
    std::set<std::string> mentioned;
    {
        std::ifstream in(folder / MENTIONED_FILE);
        // Without the file the loop does not run, and no report counts as mentioned.
        for (std::string line; std::getline(in, line);) mentioned.insert(line);
    }
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    // The error_code forms do not throw, so a missing folder simply gives an empty result.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        bool isReport = (name.starts_with("crash-") || name.starts_with("nonfatal-")) && name.ends_with(".txt");
        if (isReport && !mentioned.count(name)) found.push_back(it->path());
    }
    // Directory order is unspecified. By name, "crash-" sorts before "nonfatal-", and within a
    // kind the seconds come first.
    std::sort(found.begin(), found.end());
    if (!found.empty()) {
        // Appending keeps the names from earlier calls; the reports themselves stay in the folder.
        std::ofstream out(folder / MENTIONED_FILE, std::ios::app);
        for (const auto& path : found) out << path.filename().string() << '\n';
    }
    return found;
}
