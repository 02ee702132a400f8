/*
 * Drives the Notifications component with the focus, pause and quit events that World sends, and
 * checks which reminders come out at the other end. The fixture swaps in a recording backend and a
 * clock it controls, so delays can be compared to the second. Leaving the game schedules one set
 * of four, and coming back cancels them and allows the next set. The later tests use the systemd
 * backend directly, with a function that records the commands instead of running them, and the
 * backend for a machine without reminders.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/LogCapture.h"
#include "services/LocalNotification.h"
#include "services/Notifications.h"
#include "services/ServicesFixture.h"

namespace {

constexpr std::int64_t DAY = 24 * 60 * 60;

// Writes down what the game asks of the desktop instead of asking it.
struct RecordingBackend : ReminderBackend {
    struct Scheduled {
        int id;
        std::string title, message;
        std::int64_t delay;
        std::time_t when;
    };
    // Both pointers lead into the fixture: LocalNotification owns the backend, so what it recorded
    // has to live outside it to be read by the test.
    std::vector<Scheduled>* scheduled;
    int* cancels;
    RecordingBackend(std::vector<Scheduled>* s, int* c) : scheduled(s), cancels(c) {}
    void Schedule(int id, const std::string& title, const std::string& message, std::int64_t delay, std::time_t when) override
    {
        scheduled->push_back({id, title, message, delay, when});
    }
    void CancelAll() override { ++*cancels; }
};

// 2026-03-10 in UTC at the given time of day.
std::time_t At(int hour, int minute)
{
    // tm counts years from 1900 and months from 0, so 2 is March. timegm reads the fields as UTC,
    // whatever the local zone is.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 10;
    t.tm_hour = hour;
    t.tm_min = minute;
    return timegm(&t);
}

// The shared start for each test: an empty world, the recorder, the test clock and one
// Notifications component. The backend and the clock are in place before the component is created.
class NotificationsTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        eng::World::Get().Reset();
        LocalNotification::SetBackend(std::make_unique<RecordingBackend>(&scheduled, &cancels));
        // The clock reads the member at each call, so a test moves time by assigning to now.
        LocalNotification::SetClock([this] { return now; });
        Notifications::SetStartupObjectProbe(nullptr);
        notifications = eng::GameObject::Create("Notifications")->AddComponent<Notifications>();
    }
    void TearDown() override
    {
        // The world goes first, and with it the component. The recorder and the clock point into
        // this fixture, so both are dropped before its members are destroyed.
        eng::World::Get().Reset();
        LocalNotification::SetBackend(nullptr);
        LocalNotification::SetClock(nullptr);
        Notifications::SetStartupObjectProbe(nullptr);
        ServicesTest::TearDown();
    }
    std::vector<std::int64_t> Delays() const
    {
        std::vector<std::int64_t> delays;
        for (const auto& s : scheduled) delays.push_back(s.delay);
        return delays;
    }

    // With UTC as the local zone, the hours given to At are also the local hours that the reminder
    // time is measured in.
    TimeZoneGuard zone{"UTC"};
    std::vector<RecordingBackend::Scheduled> scheduled;
    int cancels = 0;
    std::time_t now = 0;
    Notifications* notifications = nullptr;
};

TEST_F(NotificationsTest, FourRemindersAtHalfPastSevenCountedFromTheLastVisit)
{
    // Each delay is whole days plus the distance to 19:30. At 10:00 that is 9.5 hours, or 34200 s.
    // At 19:45 it is 900 s ago, so the next 19:30 is DAY - 900 away and the first reminder, one
    // day later, comes after 2 * DAY - 900.
    const struct {
        int hour, minute;
        std::vector<std::int64_t> delays;
    } cases[] = {
        // In the morning the first one is tomorrow evening.
        {10, 0, {1 * DAY + 34200, 7 * DAY + 34200, 15 * DAY + 34200, 30 * DAY + 34200}},
        // At 19:30 or later today's time has passed: one day more each.
        {19, 45, {2 * DAY - 900, 8 * DAY - 900, 16 * DAY - 900, 31 * DAY - 900}},
        {19, 30, {2 * DAY, 8 * DAY, 16 * DAY, 31 * DAY}},
        {19, 29, {1 * DAY + 60, 7 * DAY + 60, 15 * DAY + 60, 30 * DAY + 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
        // Only the records are cleared; the component stays the same through all rounds.
        scheduled.clear();
        now = At(c.hour, c.minute);
        eng::World::Get().SendApplicationFocus(false);
        EXPECT_EQ(Delays(), c.delays);
        // Stops here on a wrong count, since the loop below indexes four entries.
        ASSERT_EQ(scheduled.size(), 4u);
        const char* texts[] = {"Solve a problem", "Congratulations!", "A new Frog unlocked!", "Play puzzles everyday"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(scheduled[i].id, i + 1);
            EXPECT_EQ(scheduled[i].title, "inkfrog");
            EXPECT_TRUE(scheduled[i].message.starts_with(texts[i])) << scheduled[i].message;
            // Each one lands at 19:30 local time.
            std::tm local{};
            localtime_r(&scheduled[i].when, &local);
            EXPECT_EQ(local.tm_hour * 60 + local.tm_min, 19 * 60 + 30);
        }
        // Coming back ends the background spell. Without it the next round's focus loss would
        // schedule nothing.
        eng::World::Get().SendApplicationFocus(true);
    }
}

// Leaving the game sends both focus and pause: one set of reminders. Coming back cancels them
// all and the next leave schedules afresh.
TEST_F(NotificationsTest, OncePerBackgroundSpellAndCancelledOnReturn)
{
    now = At(10, 0);
    eng::World::Get().SendApplicationFocus(false);
    eng::World::Get().SendApplicationPause(true);
    EXPECT_EQ(scheduled.size(), 4u);
    // Leaving schedules without cancelling first; cancelling belongs to the return.
    EXPECT_EQ(cancels, 0);

    // The end of the pause already counts as a return: it cancels and clears isInit, which allows
    // a new set.
    eng::World::Get().SendApplicationPause(false);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(notifications->isInit);
    eng::World::Get().SendApplicationFocus(true);
    // The focus event cancels once more, though nothing was scheduled in between.
    EXPECT_EQ(cancels, 2);

    now += 3 * 60 * 60; // 13:00: the same day, 6.5 hours before the reminder time
    eng::World::Get().SendApplicationPause(true);
    // The recorder keeps the first set, so the second one starts at index 4.
    ASSERT_EQ(scheduled.size(), 8u);
    EXPECT_EQ(scheduled[4].id, 1) << "the ids start again at 1";
    EXPECT_EQ(scheduled[4].delay, 1 * DAY + 23400);
}

// Closing the window after it lost the focus still schedules one set.
TEST_F(NotificationsTest, ClosingTheGameIsLeavingItToo)
{
    now = At(10, 0);
    // Quit arrives without a focus or pause event before it and schedules the set itself; the
    // focus loss that follows adds nothing.
    eng::World::Get().SendApplicationQuit();
    EXPECT_EQ(scheduled.size(), 4u);
    eng::World::Get().SendApplicationFocus(false);
    EXPECT_EQ(scheduled.size(), 4u);
}

// Tests and headless runs never reach the machine's desktop, whatever it offers.
TEST_F(NotificationsTest, WithoutAWindowTheDesktopIsNeverAsked)
{
    LocalNotification::SetDesktopAllowed(false);
    eng::LogCapture log;
    // The fixture's recorder was set before the desktop was disallowed, and the push still ends in
    // the log line.
    LocalNotification::PushLocal(1, "inkfrog", "hello", 60, false);
    EXPECT_TRUE(log.Contains(eng::Log::Level::Info, "reminders are not available (this run has no window)"));
}

TEST_F(NotificationsTest, NothingIsScheduledWithoutTheStartupObjectOrWhenTheSettingIsOff)
{
    now = At(10, 0);
    bool startupObject = false;
    // The probe reads the local by reference, so the change below takes effect without setting the
    // probe again.
    Notifications::SetStartupObjectProbe([&] { return startupObject; });
    eng::World::Get().SendApplicationFocus(false);
    EXPECT_TRUE(scheduled.empty());

    startupObject = true;
    Notifications::SetRemindersEnabled(false);
    eng::World::Get().SendApplicationFocus(false);
    EXPECT_TRUE(scheduled.empty());
    EXPECT_FALSE(Notifications::RemindersEnabled());

    Notifications::SetRemindersEnabled(true);
    // There was no return between the three focus losses: an attempt that schedules nothing does
    // not use up the spell's one set.
    eng::World::Get().SendApplicationFocus(false);
    EXPECT_EQ(scheduled.size(), 4u);
}

TEST_F(NotificationsTest, TheRemindersSettingIsOnByDefault) { EXPECT_TRUE(Notifications::RemindersEnabled()); }

// The exact programs the systemd backend runs, and which arguments are checked as data.
TEST_F(NotificationsTest, SystemdBackendRunsTransientTimersWithNotifySend)
{
    struct Run {
        std::vector<std::string> argv;
        // Index of the first argument that is to be checked as data; the ones before it are the
        // backend's own.
        std::size_t checkedFrom;
    };
    std::vector<Run> runs;
    SystemdReminderBackend backend("/games/inkfrog/frog.svg", [&](const std::vector<std::string>& argv, std::size_t from) {
        runs.push_back({argv, from});
        return true;
    });
    LocalNotification::SetBackend(nullptr);
    now = At(10, 0);
    // 10:00 on 10 March plus seven days and 34200 s is 19:30 on 17 March, the calendar time
    // expected in the command.
    backend.Schedule(2, "inkfrog", "Come back!", 7 * DAY + 34200, now + 7 * DAY + 34200);
    backend.CancelAll();

    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].argv, (std::vector<std::string>{
                                "systemd-run", "--user", "--quiet", "--collect", "--unit=inkfrog-reminder-2",
                                "--on-calendar=2026-03-17 19:30:00", "--timer-property=AccuracySec=1min", "--",
                                "notify-send", "--app-name=inkfrog", "--icon=/games/inkfrog/frog.svg", "inkfrog",
                                "Come back!"}));
    // 13 arguments, so checking starts at index 11. The options before that begin with dashes and
    // would be refused by the same check.
    EXPECT_EQ(runs[0].checkedFrom, runs[0].argv.size() - 2) << "the title and the message are checked";
    // The stop command names all four timers, although only number 2 was scheduled.
    EXPECT_EQ(runs[1].argv, (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop", "inkfrog-reminder-1.timer",
                                                      "inkfrog-reminder-2.timer", "inkfrog-reminder-3.timer",
                                                      "inkfrog-reminder-4.timer"}));

    // An id the cancel would not reach is never scheduled.
    runs.clear();
    // The cancel covers ids 1 to 4, so a timer with id 5 would still fire after the player is
    // back.
    backend.Schedule(5, "inkfrog", "x", 10, now + 10);
    EXPECT_TRUE(runs.empty());
}

TEST_F(NotificationsTest, WithoutADesktopBackendTheFirstReminderLogsOnce)
{
    LocalNotification::SetBackend(std::make_unique<UnavailableReminderBackend>());
    eng::LogCapture log;
    now = At(10, 0);
    eng::World::Get().SendApplicationFocus(false);
    // The return lets the second focus loss schedule again. Two sets of reminders then meet the
    // unavailable backend, and still one line is logged.
    eng::World::Get().SendApplicationFocus(true);
    eng::World::Get().SendApplicationFocus(false);
    int lines = 0;
    for (const auto& line : log.Lines())
        if (line.message.find("reminders are not available") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

} // namespace
