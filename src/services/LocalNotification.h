#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where reminders are handed over to the desktop. The game talks to LocalNotification; what
// shows the reminder is one of these.
class ReminderBackend {
public:
    virtual ~ReminderBackend() = default;
    // One reminder `delaySeconds` from now (at the local time `when`).
    virtual void Schedule(int id, const std::string& title, const std::string& message, std::int64_t delaySeconds,
                          std::time_t when) = 0;
    // Every reminder of the game this backend may have scheduled.
    virtual void CancelAll() = 0;
};

// Reminders as transient user timers of systemd: each one is a timer unit "inkfrog-reminder-<id>"
// that runs notify-send with the game's icon at its time, and lives on when the game is closed.
// Cancelling stops the timers of every id the game hands out.
class SystemdReminderBackend : public ReminderBackend {
public:
    static constexpr int MAX_ID = 4;
    static constexpr const char* UNIT_PREFIX = "inkfrog-reminder-";
    // Runs one program with its argument list; `checkedFrom` as ExternalProgram::Run has it.
    using Runner = std::function<bool(const std::vector<std::string>& argv, std::size_t checkedFrom)>;

    // `iconPath`: the picture shown beside the reminder (may be empty). Null runner: the real
    // programs, through ExternalProgram.
    explicit SystemdReminderBackend(std::string iconPath, Runner runner = nullptr);

    void Schedule(int id, const std::string& title, const std::string& message, std::int64_t delaySeconds,
                  std::time_t when) override;
    void CancelAll() override;

    // The argument lists of one reminder and of cancelling.
    std::vector<std::string> ScheduleArguments(int id, const std::string& title, const std::string& message,
                                               std::time_t when) const;
    static std::vector<std::string> CancelArguments();
    // systemd's calendar form of a local time: "2026-12-26 19:30:00".
    static std::string CalendarTime(std::time_t when);

    // A user systemd answers here and the programs are installed.
    static bool Reachable();

private:
    bool Run(const std::vector<std::string>& argv, std::size_t checkedFrom);

    std::string m_IconPath;
    Runner m_Runner;
};

// Used when there is no way to show reminders: the first call logs that (and why), once.
class UnavailableReminderBackend : public ReminderBackend {
public:
    // `expected`: the run was never meant to show reminders (no window); logged as information.
    explicit UnavailableReminderBackend(std::string reason = "no user systemd or notify-send on this machine",
                                        bool expected = false)
        : m_Reason(std::move(reason)), m_Expected(expected)
    {
    }
    void Schedule(int, const std::string&, const std::string&, std::int64_t, std::time_t) override { LogOnce(); }
    void CancelAll() override {}

private:
    void LogOnce();
    std::string m_Reason;
    bool m_Expected = false;
    bool m_Logged = false;
};

// The game's reminders, over the desktop's backend (systemd when reachable and allowed).
class LocalNotification {
public:
    // Does nothing: the backend is chosen on first use.
    static void Init() {}
    // One reminder: `seconds` from now, `title` over `message`. Reminders never repeat
    // (`isRepeat` is ignored).
    static void PushLocal(int id, const std::string& title, const std::string& message, std::int64_t seconds,
                          bool isRepeat);
    // Cancels every scheduled reminder of the game.
    static void Cancel();

    // Whether reminders may reach the desktop at all. Off until the game turns it on (a game with
    // a window does), so headless runs and tests never schedule anything on the machine.
    static void SetDesktopAllowed(bool allowed);
    // Replaces the backend (null: choose again on next use).
    static void SetBackend(std::unique_ptr<ReminderBackend> backend);
    static ReminderBackend& Backend();
    // The time source (seconds since 1970), replaceable by tests.
    static void SetClock(std::function<std::time_t()> clock);
    static std::time_t Now();
};
