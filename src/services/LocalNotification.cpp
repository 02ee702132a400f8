#include "services/LocalNotification.h"

#include <cstdlib>
#include <filesystem>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "services/ExternalProgram.h"
#include "services/ServiceLinks.h"

namespace {

// Held inside a function so that it exists on first use, whatever order other files' statics are
// set up in.
std::unique_ptr<ReminderBackend>& CurrentBackend()
{
    static std::unique_ptr<ReminderBackend> backend;
    return backend;
}

bool s_DesktopAllowed = false;

std::function<std::time_t()>& Clock()
{
    static std::function<std::time_t()> clock;
    return clock;
}

// An empty result means no icon, and the reminder is then sent without the --icon option.
std::string IconPath()
{
    auto file = eng::Resources::Resolve(ServiceLinks::Get().notificationIcon, eng::Resources::kPictureExtensions);
    if (!file) return {};
    std::error_code ec;
    // notify-send is started later by the user's systemd, not from the game's working folder, so a
    // relative path would not find the picture.
    std::filesystem::path absolute = std::filesystem::absolute(*file, ec);
    return ec ? std::string() : absolute.string();
}

} // namespace

// ---- systemd ------------------------------------------------------------------------------------

SystemdReminderBackend::SystemdReminderBackend(std::string iconPath, Runner runner)
    : m_IconPath(std::move(iconPath)), m_Runner(std::move(runner))
{
}

std::string SystemdReminderBackend::CalendarTime(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    // The text is always 19 characters plus the end mark for four-digit years, so 32 leaves room.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The title and message must stay the last two entries, because Schedule counts back from the end
// to find where checking starts. The "--" ends systemd-run's own options; what follows is the
// command the timer runs.
std::vector<std::string> SystemdReminderBackend::ScheduleArguments(int id, const std::string& title,
                                                                   const std::string& message, std::time_t when) const
{
    std::vector<std::string> argv = {
        "systemd-run", "--user", "--quiet", "--collect",
        "--unit=" + std::string(UNIT_PREFIX) + std::to_string(id),
        "--on-calendar=" + CalendarTime(when),
        "--timer-property=AccuracySec=1min",
        "--",
        "notify-send", "--app-name=inkfrog",
    };
    if (!m_IconPath.empty()) argv.push_back("--icon=" + m_IconPath);
    // Everything from here on comes from data and is checked before anything runs.
    argv.push_back(title);
    argv.push_back(message);
    return argv;
}

std::vector<std::string> SystemdReminderBackend::CancelArguments()
{
    std::vector<std::string> argv = {"systemctl", "--user", "--quiet", "stop"};
    // Covers every id Schedule accepts, as both use MAX_ID. Naming the ".timer" unit stops the
    // waiting timer and not the service it starts.
    for (int id = 1; id <= MAX_ID; ++id) argv.push_back(std::string(UNIT_PREFIX) + std::to_string(id) + ".timer");
    return argv;
}

bool SystemdReminderBackend::Run(const std::vector<std::string>& argv, std::size_t checkedFrom)
{
    if (m_Runner) return m_Runner(argv, checkedFrom);
    // Only an end with status 0 within five seconds counts as success; a program still running by
    // then gives false.
    return ExternalProgram::Run(argv, checkedFrom, 5000) == ExternalProgram::Outcome::Succeeded;
}

void SystemdReminderBackend::Schedule(int id, const std::string& title, const std::string& message, std::int64_t,
                                      std::time_t when)
{
    // An id outside the range would create a timer that CancelArguments never names, so it could
    // not be cancelled.
    if (id < 1 || id > MAX_ID) {
        eng::Log::Error("SystemdReminderBackend: reminder id ", id, " is outside 1..", MAX_ID, "; not scheduled");
        return;
    }
    std::vector<std::string> argv = ScheduleArguments(id, title, message, when);
    // With an icon the list has 13 entries and checking starts at index 11, the title; without one
    // it has 12 and starts at 10.
    if (!Run(argv, argv.size() - 2)) eng::Log::Warning("SystemdReminderBackend: reminder ", id, " was not scheduled");
}

void SystemdReminderBackend::CancelAll()
{
    // Stopping a timer that is not there fails; that is the usual case and not worth a line.
    Run(CancelArguments(), CancelArguments().size());
}

// Only looks for the user manager's socket and the three programs; nothing is started or
// contacted.
bool SystemdReminderBackend::Reachable()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(runtime) / "systemd" / "private", ec)) return false;
    for (const char* program : {"systemd-run", "systemctl", "notify-send"}) {
        if (ExternalProgram::FindOnPath(program).empty()) {
            eng::Log::Warning("LocalNotification: ", program, " is not installed");
            return false;
        }
    }
    return true;
}

void UnavailableReminderBackend::LogOnce()
{
    if (m_Logged) return;
    m_Logged = true;
    eng::Log::Write(m_Expected ? eng::Log::Level::Info : eng::Log::Level::Warning,
                    "LocalNotification: reminders are not available (", m_Reason, ")");
}

// ---- LocalNotification ---------------------------------------------------------------------------

ReminderBackend& LocalNotification::Backend()
{
    // Once made, the backend is kept until SetDesktopAllowed or SetBackend replaces it, so a
    // program installed later is not noticed before that.
    auto& backend = CurrentBackend();
    if (!backend) {
        if (!s_DesktopAllowed) backend = std::make_unique<UnavailableReminderBackend>("this run has no window", true);
        else if (SystemdReminderBackend::Reachable()) backend = std::make_unique<SystemdReminderBackend>(IconPath());
        else backend = std::make_unique<UnavailableReminderBackend>();
    }
    return *backend;
}

void LocalNotification::SetDesktopAllowed(bool allowed)
{
    s_DesktopAllowed = allowed;
    // This also drops a backend given through SetBackend, so a replacement has to be set after
    // this call.
    CurrentBackend().reset();
}

void LocalNotification::SetBackend(std::unique_ptr<ReminderBackend> backend) { CurrentBackend() = std::move(backend); }
void LocalNotification::SetClock(std::function<std::time_t()> clock) { Clock() = std::move(clock); }
std::time_t LocalNotification::Now() { return Clock() ? Clock()() : std::time(nullptr); }

void LocalNotification::PushLocal(int id, const std::string& title, const std::string& message, std::int64_t seconds, bool)
{
    // The time is fixed here: 3600 seconds asked for at 18:30:00 becomes a timer for 19:30:00. The
    // systemd backend uses only this time and ignores the delay.
    Backend().Schedule(id, title, message, seconds, Now() + static_cast<std::time_t>(seconds));
}

void LocalNotification::Cancel() { Backend().CancelAll(); }
